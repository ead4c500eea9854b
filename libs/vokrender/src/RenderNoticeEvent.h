#pragma once

#include "vokrender_export.h"

#include <QEvent>

#include <cstddef>

// An event a rendering thread posts to a widget on the GUI thread to tell it something
// happened. Its memory comes from a small pool of its own instead of the heap, so that
// telling costs no allocation per picture; when every slot is taken it comes from the
// heap after all. Any thread.
class VOKRENDER_AUTOTEST_EXPORT RenderNoticeEvent : public QEvent
{
public:
    explicit RenderNoticeEvent(QEvent::Type type);
    ~RenderNoticeEvent() override;

    static void* operator new(std::size_t size);
    static void operator delete(void* memory) noexcept;
};
