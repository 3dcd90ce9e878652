#pragma once

#include "i18n/message_table.h"
#include "run/rename_run.h"

#include <QString>
#include <QStringList>

#include <gtest/gtest.h>

#include <linux/capability.h>
#include <sys/syscall.h>
#include <unistd.h>

namespace zarnex::test {

// Message texts with the shapes the run and the protocol rely on.
inline MessageTable RunMessages() {
    MessageTable m;
    m.setText(0, QStringLiteral("[no date: skipped]"));
    m.setText(1, QStringLiteral("[no tags: skipped]"));
    m.setText(18, QStringLiteral("no date"));
    m.setText(19, QStringLiteral("no tags"));
    m.setText(23, QStringLiteral("File not found."));
    m.setText(24, QStringLiteral("The file"));
    m.setText(25, QStringLiteral("exists. Overwrite?"));
    m.setText(26, QStringLiteral("Not overwritten."));
    m.setText(27, QStringLiteral("Error "));
    m.setText(28, QStringLiteral(" while renaming."));
    m.setText(29,
              QStringLiteral("<font size=\"5\"><b>Numbering</b></font><br><br><b>Finished:</b> "));
    m.setText(30, QStringLiteral(" at "));
    m.setText(31, QStringLiteral("<br><b>Result:</b> "));
    m.setText(32, QStringLiteral(" renamed, "));
    m.setText(33, QStringLiteral(" failed<br><br>"));
    m.setText(41, QStringLiteral("<font size=\"5\"><b>Dating</b></font><br><br>"));
    m.setText(57, QStringLiteral("<font size=\"5\"><b>Individual</b></font><br><br>"));
    m.setText(60, QStringLiteral("<font size=\"5\"><b>Tagging</b></font><br><br>"));
    m.setText(94, QStringLiteral("Another row takes the name."));
    m.setText(95, QStringLiteral("Held by a file of the run."));
    m.setText(96, QStringLiteral("Folder replaced."));
    return m;
}

inline QString SystemError(int error) {
    return QStringLiteral("Error ") + QString::number(error) + QStringLiteral(" while renaming.");
}

// Answers every overwrite question the same way and remembers what was asked.
class ScriptedAsker : public OverwriteAsker {
public:
    explicit ScriptedAsker(OverwriteAnswer answer = OverwriteAnswer::OverwriteThis)
        : answer(answer) {}
    OverwriteAnswer ask(const QString& target) override {
        questions.append(target);
        if (onAsk)
            onAsk();
        return answer;
    }
    OverwriteAnswer answer;
    QStringList questions; // the targets asked about, in order
    std::function<void()> onAsk;
};

// Root passes every permission check; for tests of refused access this thread
// gives up the capabilities that bypass file modes, and takes them back after.
class WithoutDacOverride {
public:
    WithoutDacOverride() {
        if (::geteuid() != 0) {
            m_active = true;
            return;
        }
        __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
        if (::syscall(SYS_capget, &header, m_saved) != 0)
            return;
        __user_cap_data_struct reduced[2] = {m_saved[0], m_saved[1]};
        reduced[0].effective &=
            ~((1u << CAP_DAC_OVERRIDE) | (1u << CAP_DAC_READ_SEARCH) | (1u << CAP_FOWNER));
        m_active = ::syscall(SYS_capset, &header, reduced) == 0;
        m_restore = m_active;
    }
    ~WithoutDacOverride() {
        if (m_restore) {
            __user_cap_header_struct header{_LINUX_CAPABILITY_VERSION_3, 0};
            ::syscall(SYS_capset, &header, m_saved);
        }
    }
    // False when file modes cannot be made to bite here.
    bool active() const { return m_active; }

private:
    __user_cap_data_struct m_saved[2] = {};
    bool m_active = false;
    bool m_restore = false;
};

} // namespace zarnex::test
