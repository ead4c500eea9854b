/*
 * Gives every device list the same null-terminated array of two fixed names, and reports its first
 * name as both the current capture device and the current camera.
 */
#include "NoMediaOperations.h"

namespace {

const char* kFakeDevices[] = {"Fake USB Device1", "Fake USB Device2", nullptr};

} // namespace

const char** NoMediaOperations::audioCaptureDevices()
{
    return kFakeDevices;
}
const char** NoMediaOperations::audioOutputDevices()
{
    return kFakeDevices;
}
const char** NoMediaOperations::cameraDevices()
{
    return kFakeDevices;
}
const char* NoMediaOperations::currentCaptureDevice()
{
    return kFakeDevices[0];
}
const char* NoMediaOperations::currentCamera()
{
    return kFakeDevices[0];
}
