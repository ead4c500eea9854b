/*
 * A parentless QObject whose capture start and end do nothing.
 */
#include "VokVideoCapture.h"

namespace Vok {

VokVideoCapture::VokVideoCapture()
    : QObject(nullptr)
{
}

void VokVideoCapture::startCapture() { }

void VokVideoCapture::endCapture() { }

} // namespace Vok
