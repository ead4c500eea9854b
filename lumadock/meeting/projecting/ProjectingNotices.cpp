/*
 * Shows the in-meeting window's passing notices: tips centred on the window for kTipMs
 * milliseconds, and a warning box whose text the meeting error code picks.
 */
#include "ProjectingNotices.h"

#include "prompt/DovErrorText.h"

#include "VokShowTipWidget.h"

#include <QMessageBox>
#include <QWidget>

namespace {

constexpr int kTipMs = 3000;

} // namespace

ProjectingNotices::ProjectingNotices(QWidget* window)
    : m_window(window)
{
}

void ProjectingNotices::showTip(const QString& text) const
{
    VokShowTipWidget::showTip(text, m_window->geometry().center(), kTipMs, QString(), QPixmap());
}

void ProjectingNotices::warn(int code)
{
    const QString text = DovErrorText::meetingWarning(VokPaas::eMeetingError(code));
    if (text.isEmpty())
        return;
    // Parented to the window, the box is window-modal, and open() returns at once; it deletes
    // itself on close, so nothing here keeps or frees it.
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), text, QMessageBox::Ok, m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
