#include "ProjectingNotices.h"

#include "VokPaasEnums.h"
#include "VokShowTipWidget.h"

#include <QMessageBox>
#include <QWidget>

namespace {

constexpr int kTipMs = 3000;

// The warning of each failed meeting request.
const char* warningFor(int code)
{
    switch (code) {
    case VokPaas::eMeetingError_ServerConnetError:
    case VokPaas::eMeetingError_ServerReplyIllegal:
        return QT_TRANSLATE_NOOP("ProjectingNotices", "Server Error");
    case VokPaas::eMeetingError_ExitMeetingError:
        return QT_TRANSLATE_NOOP("ProjectingNotices", "LeaveConference Error");
    case VokPaas::eMeetingError_CloseMeetingError:
        return QT_TRANSLATE_NOOP("ProjectingNotices", "EndConference Error");
    case VokPaas::eMeetingError_ControlError:
        return QT_TRANSLATE_NOOP("ProjectingNotices", "MeetingError ControlError");
    case VokPaas::eMeetingError_ModifyTerminalNameError:
        return QT_TRANSLATE_NOOP("ProjectingNotices", "ModifyTerminalNameError");
    case VokPaas::eMeetingError_MuteTerminalError:
        return QT_TRANSLATE_NOOP("ProjectingNotices", "MuteTerminalError");
    case VokPaas::eMeetingError_TransferMasterError:
        return QT_TRANSLATE_NOOP("ProjectingNotices", "TransferMasterError");
    case VokPaas::eMeetingError_DropTerminalError:
        return QT_TRANSLATE_NOOP("ProjectingNotices", "DropTerminalError");
    case VokPaas::eMeetingError_ApplySharingFailed:
        return QT_TRANSLATE_NOOP("ProjectingNotices", "Apply share Failed");
    default:
        return nullptr;
    }
}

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
    const char* text = warningFor(code);
    if (!text)
        return;
    auto* box = new QMessageBox(QMessageBox::Warning, QString(), tr(text), QMessageBox::Ok,
                                m_window);
    box->setAttribute(Qt::WA_DeleteOnClose);
    box->open();
}
