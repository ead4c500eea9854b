#pragma once

#include "vokcapture_export.h"

#include <QObject>

namespace Vok {

// Camera capture entry point of the capture library. The screen is captured by
// ScreenCapturerMagnifier; this class keeps the library's video-capture interface
// and does nothing yet.
class VOKCAPTURE_EXPORT VokVideoCapture : public QObject
{
    Q_OBJECT
public:
    VokVideoCapture();

    void startCapture();
    void endCapture();
};

} // namespace Vok
