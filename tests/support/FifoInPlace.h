#pragma once

#include <QString>

#include <functional>

// A FIFO where a program expects one of its files, as a broken store or a careless user
// may leave it. Whoever opens it waits for the other end; a test that finds the program
// waiting releases it (opening the other end and draining what is written) so that the
// failure is reported instead of hanging the test.
class FifoInPlace
{
public:
    explicit FifoInPlace(const QString& path);
    ~FifoInPlace();

    FifoInPlace(const FifoInPlace&) = delete;
    FifoInPlace& operator=(const FifoInPlace&) = delete;

    bool isValid() const;
    QString path() const;

    // Runs the work on a thread of its own: true when it ended within the time, without
    // the FIFO's help. A work still waiting then is released and joined before returning.
    bool endsWithin(int milliseconds, const std::function<void()>& work);

private:
    QString m_path;
    bool m_valid = false;
};
