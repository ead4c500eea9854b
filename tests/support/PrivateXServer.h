#pragma once

#include <QByteArray>
#include <QProcess>
#include <QRect>
#include <QSize>
#include <QStringList>

#include <memory>

// An X server of a test's own (Xvfb), started with the options given beside the usual
// ones (a server without an extension, say), on a display number it picks itself, and
// ended with the object. Solid windows are made on it over a connection of its own.
class PrivateXServer
{
public:
    PrivateXServer(const QSize& size, const QStringList& options = QStringList());
    ~PrivateXServer();
    PrivateXServer(const PrivateXServer&) = delete;
    PrivateXServer& operator=(const PrivateXServer&) = delete;

    // Empty when the server did not start.
    QByteArray displayName() const { return m_displayName; }

    // Shows a window of one colour (0xRRGGBB) on it; returns once the server has it.
    unsigned long showWindow(const QRect& geometry, unsigned long colour);
    void setColour(unsigned long window, unsigned long colour);

private:
    struct Connection;
    QProcess m_process;
    QByteArray m_displayName;
    std::unique_ptr<Connection> m_x;
};
