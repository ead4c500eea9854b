#pragma once

#include "vokpaassdk_export.h"
#include "VokPaasMarkInfo.h"

#include <QMap>

#include <optional>

namespace VokPaas {

// The screen marks of a meeting: author terminal -> mark number -> mark, both ascending.
// Numbers come from one counter shared by every author. Received marks are rescaled
// from the author's screen to the local one and bounded before they are stored. The
// store keeps at most kMaxMarks marks: a new one past that is dropped (and not shown),
// with a warning once per run of drops. GUI thread.
class VOKPAASSDK_AUTOTEST_EXPORT MeetingMarkStore
{
public:
    using MarkMap = QMap<int, QMap<int, VokPaasMarkInfo>>;

    // Far more than a screen's worth of drawing.
    static constexpr int kMaxMarks = 1000;

    // The local screen's size; 0 x 0 until set.
    void setScreenResolution(int width, int height);

    // A mark made on this terminal for termId's screen, applied by its operation:
    // add, undo (termId's last), clear, keep only termId's, delete one by number.
    void applyLocal(int termId, const VokPaasMarkInfo& mark);

    // A mark as the conference delivered it (nothing checked yet). Returns the record to
    // report, or nothing when an undo finds its author's marks already gone or an add
    // finds the store full.
    std::optional<VokPaasMarkInfo> applyReceived(const VokPaasMarkInfo& received);

    // A new projector: no marks, numbering from 0.
    void reset();

    const MarkMap& marks() const;
    int counter() const;

private:
    VokPaasMarkInfo boundedAdd(const VokPaasMarkInfo& received) const;
    // Numbers the mark, stores it and returns the stored copy; nothing when full.
    std::optional<VokPaasMarkInfo> store(int author, VokPaasMarkInfo mark);
    int markCount() const;

    MarkMap m_marks;
    int m_counter = 0;
    int m_droppedRun = 0;
    int m_screenWidth = 0;
    int m_screenHeight = 0;
};

} // namespace VokPaas
