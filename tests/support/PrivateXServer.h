#pragma once

#include <QByteArray>
#include <QImage>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStringList>
#include <QTemporaryDir>

#include <memory>

// An X server of a test's own (Xvfb), started with the options given beside the usual
// ones, on a display number it picks itself, and ended with the object. It keeps its
// framebuffer in a file, from which what a monitor would show is read; a window manager
// (openbox) can be started on it. Solid windows are made on it over a connection of its
// own. A test that wants the program's windows on it starts it before the application and
// names it in DISPLAY.
class PrivateXServer
{
public:
    PrivateXServer(const QSize& size, const QStringList& options = QStringList());
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Empty when the server did not start.
    QByteArray displayName() const { return m_displayName; }

    // Starts openbox on the server; true once it manages the screen.
    bool startWindowManager();

    // What the screen shows: the server's framebuffer, RGB32.
    QImage framebuffer() const;

    // Shows a window of one colour (0xRRGGBB) on it; returns once the server has it.
    unsigned long showWindow(const QRect& geometry, unsigned long colour);
    void setColour(unsigned long window, unsigned long colour);

private:
    struct Connection;
    QTemporaryDir m_framebufferFolder;
    QProcess m_process;
    QProcess m_windowManager;
    QByteArray m_displayName;
    std::unique_ptr<Connection> m_x;
};
