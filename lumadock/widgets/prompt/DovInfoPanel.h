#pragma once

#include <QLineEdit>
#include <QList>
#include <QWidget>

class QLabel;
class QSpacerItem;
class QVBoxLayout;
class VokLineEditIcon;

// The body of a prompt popup. One form with five layouts, chosen by panel type:
// 0 the choice between ending the projection and leaving for a while, 1 a message with an
// input line, 2 a name and a message on one line, 3 two centred lines, 4 a one-line
// message.
class DovInfoPanel : public QWidget
{
    Q_OBJECT

public:
    explicit DovInfoPanel(QWidget* parent = nullptr);
    ~DovInfoPanel() override;

    // Types outside 0 to 4 change nothing.
    void setPanelType(int type);
    void setNameText(const QString& text);
    void setMessageText(const QString& text);
    void setRegistFirstText(const QString& text);
    void setRegistSecondText(const QString& text);
    void setInputPlaceholder(const QString& text);
    // A field for a secret shows no text.
    void setInputEchoMode(QLineEdit::EchoMode mode);
    QString inputText() const;
    void clearInput();
    // Stretch of each item of the two-line area, as far as both the area and the list go.
    void setLayoutStretch(const QList<int>& stretches);

private:
    void setupUi();
    QLabel* addLabel(QLayout* layout, const char* objectName, const QString& text);
    // Takes a spacer out of its layout when it is there; spacers are never deleted.
    static void takeSpacer(QVBoxLayout* layout, QSpacerItem* spacer);

    QLabel* m_stopShareTitle = nullptr;
    QLabel* m_stopShareInfo = nullptr;
    QLabel* m_leaveTitle = nullptr;
    QLabel* m_leaveInfo = nullptr;
    QLabel* m_applyNickName = nullptr;
    QLabel* m_info = nullptr;
    VokLineEditIcon* m_input = nullptr;
    QLabel* m_registyInfoFirst = nullptr;
    QLabel* m_registyInfoSecond = nullptr;
    QVBoxLayout* m_inputLayout = nullptr;
    QVBoxLayout* m_registInfoLayout = nullptr;
    // Owned by the panel whichever layout holds them at the moment.
    QSpacerItem* m_inputTopSpacer = nullptr;
    QSpacerItem* m_inputBottomSpacer = nullptr;
    QSpacerItem* m_registTopSpacer = nullptr;
    QSpacerItem* m_registBottomSpacer = nullptr;
};
