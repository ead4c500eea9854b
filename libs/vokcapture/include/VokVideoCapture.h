#pragma once

#include "vokcapture_export.h"

#include <QObject>

namespace Vok {

// Camera capture entry point of the capture library. The screen is captured by
// ScreenCapturerMagnifier; this class keeps the library's video-capture interface,
// and its calls do nothing: the program captures no camera.
class VOKCAPTURE_EXPORT VokVideoCapture : public QObject
{
    Q_OBJECT
public:
    VokVideoCapture();

    void startCapture();
    void endCapture();
};

} // namespace Vok
