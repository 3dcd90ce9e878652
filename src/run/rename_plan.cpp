#include "run/rename_plan.h"

#include "run/file_checks.h"

#include <QHash>

#include <algorithm>
#include <cstdint>

namespace zarnex {
namespace {

QString FolderOf(const PreviewRow& row) {
    return row.folder.endsWith(QLatin1Char('/')) ? row.folder : row.folder + QLatin1Char('/');
}

enum class Role : std::uint8_t { Stays, Moves, Refused };

// Rows found by a name of their folder, as the folder's file system compares
// names. Holds row numbers only (a million rows cost a few megabytes); the
// names themselves stay in the rows.
class NameTable {
public:
    using KeyOf = std::function<QString(int row)>;

    NameTable(std::size_t expected, KeyOf keyOf, std::function<int(int row)> folderOf)
        : m_keyOf(std::move(keyOf))
        , m_folderOf(std::move(folderOf)) {
        std::size_t capacity = 16;
        while (capacity < 2 * expected)
            capacity *= 2;
        m_slots.assign(capacity, 0);
    }

    // The row stored under the key of row, or -1; with add, row is stored when none was.
    int find(int folder, const QString& key, int addRow = -1) {
        const std::size_t mask = m_slots.size() - 1;
        std::size_t s = (qHash(key) ^ (std::size_t(folder) * 0x9E3779B97F4A7C15ull)) & mask;
        while (m_slots[s]) {
            const int other = int(m_slots[s] - 1);
            if (m_folderOf(other) == folder && m_keyOf(other) == key)
                return other;
            s = (s + 1) & mask;
        }
        if (addRow >= 0)
            m_slots[s] = std::uint32_t(addRow + 1);
        return -1;
    }

private:
    KeyOf m_keyOf;
    std::function<int(int)> m_folderOf;
    std::vector<std::uint32_t> m_slots; // 0: empty, else row + 1
};

class Planner {
public:
    Planner(const std::vector<PreviewRow>& rows, FolderView& view)
        : m_rows(rows)
        , m_view(view)
        , m_n(int(rows.size())) {
        m_plan.conflicts.assign(size_t(m_n), kNoConflict);
        m_plan.holder.assign(size_t(m_n), -1);
        m_plan.sources.assign(size_t(m_n), {});
        m_role.assign(size_t(m_n), Role::Stays);
        m_reason.assign(size_t(m_n), 0);
        m_folder.assign(size_t(m_n), 0);
    }

    RenamePlan plan() {
        readRows();
        claimTargets();
        findHolders();
        blockBehindStayers();
        orderSteps();
        return std::move(m_plan);
    }

private:
    // A name as the folder's file system finds it.
    QString key(int folder, const QString& name) const {
        return m_folds[size_t(folder)] ? name.toCaseFolded() : name;
    }
    QString oldKey(int i) const { return key(m_folder[size_t(i)], m_rows[size_t(i)].oldName); }
    QString newKey(int i) const { return key(m_folder[size_t(i)], m_rows[size_t(i)].newName); }
    bool keepsItsName(int i) const { return newKey(i) == oldKey(i); }
    Role& role(int i) { return m_role[size_t(i)]; }

    int folderId(const PreviewRow& row) {
        // Rows of one folder mostly follow each other and share its text.
        if (m_lastFolder && m_lastFolder->constData() == row.folder.constData())
            return m_lastId;
        const QString folder = FolderOf(row);
        auto it = m_folderIds.find(folder);
        if (it == m_folderIds.end()) {
            it = m_folderIds.insert(folder, int(m_folderTexts.size()));
            m_folderTexts.push_back(folder);
            m_folds.push_back(m_view.foldsCase(folder) ? 1 : 0);
        }
        m_lastFolder = &row.folder;
        m_lastId = *it;
        return *it;
    }

    void readRows() {
        m_holders = std::make_unique<NameTable>(
            size_t(m_n), [this](int r) { return oldKey(r); },
            [this](int r) { return m_folder[size_t(r)]; });
        for (int i = 0; i < m_n; ++i) {
            const PreviewRow& row = m_rows[size_t(i)];
            const int folder = m_folder[size_t(i)] = folderId(row);
            const bool noValue = row.noValue();
            const bool badOld = EntryNameProblem(row.oldName) != 0;
            const bool badNew = !noValue && EntryNameProblem(row.newName) != 0;
            unsigned& flags = m_plan.conflicts[size_t(i)];
            if (badNew)
                flags |= kInvalidName;
            if (!noValue && !badNew && row.newName.startsWith(u'.') &&
                !row.oldName.startsWith(u'.'))
                flags |= kBecomesHidden;
            FolderView::Entry& source = m_plan.sources[size_t(i)];
            if (!badOld)
                source = m_view.lookup(m_folderTexts[size_t(folder)], row.oldName);
            const bool present = source.exists && !source.isFolder;
            if (!present)
                source = {};
            // Every file present holds its name, whether it moves or not.
            if (present)
                m_holders->find(folder, oldKey(i), i);
            role(i) = present && !noValue && !badNew ? Role::Moves : Role::Stays;
        }
    }

    // Each new name goes to one row: a row that keeps its name first, else the
    // first in the preview; the others are refused.
    void claimTargets() {
        NameTable claimed(
            size_t(m_n), [this](int r) { return newKey(r); },
            [this](int r) { return m_folder[size_t(r)]; });
        for (int i = 0; i < m_n; ++i)
            if (role(i) == Role::Moves && keepsItsName(i))
                claimed.find(m_folder[size_t(i)], newKey(i), i);
        for (int i = 0; i < m_n; ++i) {
            if (role(i) != Role::Moves)
                continue;
            const int first = claimed.find(m_folder[size_t(i)], newKey(i), i);
            if (first >= 0 && first != i) {
                refuse(i, kDuplicateTarget);
                m_plan.conflicts[size_t(first)] |= kDuplicateTarget;
            }
        }
    }

    void findHolders() {
        for (int i = 0; i < m_n; ++i) {
            if (role(i) != Role::Moves)
                continue;
            if (keepsItsName(i)) {
                // The file itself holds the name: the question comes up as for a taken name.
                m_asks.push_back(i);
                continue;
            }
            const int folder = m_folder[size_t(i)];
            const int h = m_holders->find(folder, newKey(i));
            if (h >= 0) {
                m_plan.holder[size_t(i)] = h;
                continue;
            }
            const FolderView::Entry target =
                m_view.lookup(m_folderTexts[size_t(folder)], m_rows[size_t(i)].newName);
            if (target.exists) {
                m_plan.conflicts[size_t(i)] |= kTakenOutside;
                if (!target.isFolder)
                    m_asks.push_back(i);
            }
        }
    }

    // A row whose new name is held by a file that stays cannot move; nor can the
    // row waiting for that one, and so on along the chain.
    void blockBehindStayers() {
        enum : std::uint8_t { kUnseen, kOnPath, kDone };
        std::vector<std::uint8_t> state(size_t(m_n), kUnseen);
        std::vector<int> path;
        for (int i = 0; i < m_n; ++i) {
            path.clear();
            int j = i;
            while (j >= 0 && role(j) == Role::Moves && state[size_t(j)] == kUnseen) {
                state[size_t(j)] = kOnPath;
                path.push_back(j);
                j = m_plan.holder[size_t(j)];
            }
            // The walk ended at a free name, a cycle or a row known to move (all
            // fine), or at a row that stays (all blocked).
            const bool blocked = j >= 0 && role(j) != Role::Moves;
            for (const int p : path) {
                if (blocked)
                    refuse(p, kHeldInRun);
                state[size_t(p)] = kDone;
            }
        }
    }

    void refuse(int i, unsigned reason) {
        role(i) = Role::Refused;
        m_reason[size_t(i)] = std::uint8_t(reason);
        m_plan.conflicts[size_t(i)] |= reason;
    }

    // The steps of every unit (a row alone, a chain or a cycle) lie one after
    // the other in one vector; units run in the order of their lowest row.
    // A vector per unit would cost more than the rows themselves on a million.
    class Units {
    public:
        explicit Units(int n)
            : m_byFirst(size_t(n), -1) {
            m_steps.reserve(size_t(n));
            m_begin.reserve(size_t(n) + 1);
        }
        void open(int first) {
            m_byFirst[size_t(first)] = int(m_begin.size());
            m_begin.push_back(int(m_steps.size()));
        }
        // first: the lowest row of the open unit, known only once it is complete.
        void setFirst(int opened, int first) {
            const int unit = m_byFirst[size_t(opened)];
            m_byFirst[size_t(opened)] = -1;
            m_byFirst[size_t(first)] = unit;
        }
        void add(const PlanStep& step) { m_steps.push_back(step); }
        std::size_t stepCount() const { return m_steps.size(); }
        // Calls f with every step, unit by unit in the order of their lowest row.
        template <typename F> void forEachStep(F f) {
            m_begin.push_back(int(m_steps.size()));
            for (const int unit : m_byFirst) {
                if (unit < 0)
                    continue;
                for (int s = m_begin[size_t(unit)]; s < m_begin[size_t(unit) + 1]; ++s)
                    f(m_steps[size_t(s)]);
            }
        }

    private:
        std::vector<int> m_byFirst; // per row: the unit whose lowest row it is, or -1
        std::vector<int> m_begin;   // per unit: its first step in m_steps
        std::vector<PlanStep> m_steps;
    };

    void orderSteps() {
        // Nothing below looks a name up again.
        m_holders.reset();
        std::vector<int>().swap(m_folder);
        // dependent[h]: the row waiting for h's file to leave its name (at most
        // one, since every new name goes to one row).
        std::vector<int> dependent(size_t(m_n), -1);
        for (int i = 0; i < m_n; ++i)
            if (role(i) == Role::Moves && m_plan.holder[size_t(i)] >= 0)
                dependent[size_t(m_plan.holder[size_t(i)])] = i;

        Units units(m_n);
        std::vector<char> placed(size_t(m_n), 0);
        for (int i = 0; i < m_n; ++i) {
            if (role(i) == Role::Refused) {
                units.open(i);
                units.add({StepKind::Refuse, i, -1, m_reason[size_t(i)]});
                placed[size_t(i)] = 1;
            } else if (role(i) == Role::Stays) {
                // The run finds out again why it stays, and reports it.
                units.open(i);
                units.add({StepKind::Move, i});
                placed[size_t(i)] = 1;
            }
        }
        // Chains: from the row whose new name is free back to the first row.
        for (int i = 0; i < m_n; ++i) {
            if (placed[size_t(i)] || m_plan.holder[size_t(i)] >= 0)
                continue;
            units.open(i);
            int first = i;
            for (int j = i; j >= 0 && !placed[size_t(j)]; j = dependent[size_t(j)]) {
                units.add({StepKind::Move, j});
                first = std::min(first, j);
                placed[size_t(j)] = 1;
            }
            units.setFirst(i, first);
        }
        // What is left lies on cycles; i is the lowest row of its cycle, since
        // every row before it is placed.
        for (int i = 0; i < m_n; ++i) {
            if (placed[size_t(i)])
                continue;
            const int next = m_plan.holder[size_t(i)];
            units.open(i);
            // A swap in one call, where the names trade exactly (an exchange
            // keeps the spelling of both entries).
            if (m_plan.holder[size_t(next)] == i &&
                m_rows[size_t(i)].newName == m_rows[size_t(next)].oldName &&
                m_rows[size_t(next)].newName == m_rows[size_t(i)].oldName) {
                units.add({StepKind::Exchange, i, next});
                placed[size_t(i)] = placed[size_t(next)] = 1;
                continue;
            }
            units.add({StepKind::ToTemporary, i});
            placed[size_t(i)] = 1;
            for (int j = dependent[size_t(i)]; j != i; j = dependent[size_t(j)]) {
                units.add({StepKind::Move, j});
                placed[size_t(j)] = 1;
            }
            units.add({StepKind::FromTemporary, i});
        }
        std::vector<int>().swap(dependent);
        std::vector<char>().swap(placed);
        std::vector<char> asks(size_t(m_n), 0);
        for (const int i : m_asks)
            asks[size_t(i)] = 1;
        m_plan.steps.reserve(units.stepCount());
        units.forEachStep([&](const PlanStep& step) {
            m_plan.steps.push_back(step);
            if (step.kind == StepKind::Move && asks[size_t(step.row)])
                m_plan.questions.push_back(step.row);
        });
    }

    const std::vector<PreviewRow>& m_rows;
    FolderView& m_view;
    const int m_n;
    RenamePlan m_plan;
    std::vector<Role> m_role;
    std::vector<std::uint8_t> m_reason;
    std::vector<int> m_folder;
    QHash<QString, int> m_folderIds;
    std::vector<QString> m_folderTexts;
    std::vector<char> m_folds;
    const QString* m_lastFolder = nullptr;
    int m_lastId = 0;
    std::unique_ptr<NameTable> m_holders;
    std::vector<int> m_asks;
};

} // namespace

RenamePlan PlanRename(const std::vector<PreviewRow>& rows, FolderView& view) {
    return Planner(rows, view).plan();
}

QString CheckPlan(std::vector<PreviewRow>& rows) {
    DiskFolderView view;
    const RenamePlan plan = PlanRename(rows, view);
    for (size_t i = 0; i < rows.size(); ++i) {
        PreviewRow& row = rows[i];
        const unsigned c = plan.conflicts[i];
        row.set(RowFlag::Duplicate, c & kDuplicateTarget);
        row.set(RowFlag::Taken, c & (kTakenOutside | kHeldInRun));
        row.set(RowFlag::InvalidName, c & kInvalidName);
        row.set(RowFlag::BecomesHidden, c & kBecomesHidden);
    }
    if (plan.questions.empty())
        return {};
    const PreviewRow& asked = rows[size_t(plan.questions.front())];
    return FolderOf(asked) + asked.newName;
}

} // namespace zarnex
