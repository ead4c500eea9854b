#pragma once

#include <memory>

// A compositing manager that paints only when told to, over a connection of its own: it
// holds the screen's selection, redirects the root's children and, on repaint(), paints
// the root grey and every viewable window on it, bottom to top. Between two repaints the
// screen shows windows where they were, as a busy manager's screen does. Closing its
// connection ends the redirection.
class LaggingCompositor
{
public:
    LaggingCompositor();
    ~LaggingCompositor();
    LaggingCompositor(const LaggingCompositor&) = delete;
    LaggingCompositor& operator=(const LaggingCompositor&) = delete;

    // False when another compositing manager runs or the redirection failed.
    bool isRunning() const;
    // Returns once the server has painted.
    void repaint();

private:
    struct Connection;
    std::unique_ptr<Connection> m_x;
};
