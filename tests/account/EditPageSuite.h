#pragma once

#include "TestServices.h"

#include "app/DovServices.h"
#include "config/ConfigManage.h"

#include "VokLineEditIcon.h"

#include <QPushButton>

#include <memory>

class DovControl;
class UserConfig;

// The page under test of a suite of a page that edits fields and submits them (profile,
// screen), with its fields and its submit button found by their designed names, on the
// program's services.
template <typename Page> class EditPageSuite
{
protected:
    static DovControl* control() { return TestServices::program().control(); }
    static UserConfig* userConfig() { return TestServices::program().config()->userConfig(); }

    VokLineEditIcon* field(const char* name) const
    {
        return m_page->template findChild<VokLineEditIcon*>(QLatin1String(name));
    }
    QPushButton* modify() const
    {
        return m_page->template findChild<QPushButton*>(QStringLiteral("pushButton_modify"));
    }

    std::unique_ptr<Page> m_page;
};
