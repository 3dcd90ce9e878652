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

} // namespace

// The working room of a check, kept in its memo for the next one.
struct PlanScratch {
    std::vector<unsigned> conflicts;
    std::vector<int> holder, dependent;
    std::vector<Role> role;
    std::vector<std::uint8_t> reason, walk;
    std::vector<quint64> newHash, claimSlots;
    std::vector<char> keeps;
};

PlanMemo::PlanMemo() = default;
PlanMemo::~PlanMemo() = default;

namespace {

// Rows found by a name of their folder, as the folder's file system compares
// names. Holds row numbers only (a million rows cost a few megabytes): the
// folder and the hash of each row's name are the caller's, the names
// themselves stay in the rows.
class NameTable {
public:
    // room: the slots of an earlier table, whose memory is reused.
    NameTable(std::size_t expected, const std::vector<int>& folderOf,
              const std::vector<quint64>& hashOf, std::vector<quint64> room = {})
        : m_folderOf(folderOf)
        , m_hashOf(hashOf)
        , m_slots(std::move(room)) {
        std::size_t capacity = 16;
        while (capacity < 2 * expected)
            capacity *= 2;
        m_slots.assign(capacity, 0);
    }
    // A table filled before, for rows with the same folders and hashes.
    NameTable(const std::vector<int>& folderOf, const std::vector<quint64>& hashOf,
              std::vector<quint64> filled)
        : m_folderOf(folderOf)
        , m_hashOf(hashOf)
        , m_slots(std::move(filled)) {}
    std::vector<quint64> takeSlots() { return std::move(m_slots); }

    // The row stored under (folder, hash) whose name is the same as the
    // caller's (same(row)), or -1; with addRow, addRow is stored when none was.
    template <typename Same> int find(int folder, quint64 hash, Same same, int addRow = -1) {
        const std::size_t mask = m_slots.size() - 1;
        const quint64 key = hash ^ (quint64(folder) * 0x9E3779B97F4A7C15ull);
        const quint64 tag = key & ~quint64(0xFFFFFFFF);
        std::size_t s = std::size_t(key) & mask;
        while (m_slots[s]) {
            // The slot's upper half tells most other names apart without
            // a look at the row.
            const int other = int((m_slots[s] & 0xFFFFFFFF) - 1);
            if ((m_slots[s] & ~quint64(0xFFFFFFFF)) == tag && m_folderOf[size_t(other)] == folder &&
                m_hashOf[size_t(other)] == hash && same(other))
                return other;
            s = (s + 1) & mask;
        }
        if (addRow >= 0)
            m_slots[s] = tag | quint64(addRow + 1);
        return -1;
    }

private:
    const std::vector<int>& m_folderOf;
    const std::vector<quint64>& m_hashOf;
    std::vector<quint64> m_slots; // 0: empty, else the key's upper half and row + 1
};

class Planner {
public:
    Planner(const std::vector<PreviewRow>& rows, FolderView& view, PlanMemo* memo)
        : m_rows(rows)
        , m_view(view)
        , m_memo(memo)
        , m_n(int(rows.size())) {
        if (m_memo && m_memo->scratch)
            swapScratch(*m_memo->scratch);
        m_plan.conflicts.assign(size_t(m_n), kNoConflict);
        m_plan.holder.assign(size_t(m_n), -1);
        m_role.assign(size_t(m_n), Role::Stays);
        m_reason.assign(size_t(m_n), 0);
        m_newHash.assign(size_t(m_n), 0);
        m_keeps.assign(size_t(m_n), 0);
    }

    RenamePlan plan() {
        m_plan.sources.assign(size_t(m_n), {});
        readPresentNames();
        findConflicts();
        orderSteps();
        return std::move(m_plan);
    }

    ~Planner() {
        // What the next check with the same memo reuses: memory met for the
        // first time costs a page fault per 4 KiB, more than the check itself.
        if (!m_memo)
            return;
        if (!m_memo->scratch)
            m_memo->scratch = std::make_unique<PlanScratch>();
        swapScratch(*m_memo->scratch);
    }

    // The first row the overwrite question may come up for (-1: none), as
    // plan() would order it, without the steps themselves; conflicts() then
    // holds every row's conflicts.
    int check() {
        const bool recalled = recallPresentNames();
        if (!recalled)
            readPresentNames();
        findConflicts();
        const int first = firstQuestion();
        keepPresentNames(recalled);
        return first;
    }
    const std::vector<unsigned>& conflicts() const { return m_plan.conflicts; }

private:
    void findConflicts() {
        readNewNames();
        claimTargets();
        findHolders();
        blockBehindStayers();
    }

    void swapScratch(PlanScratch& scratch) {
        m_plan.conflicts.swap(scratch.conflicts);
        m_plan.holder.swap(scratch.holder);
        m_role.swap(scratch.role);
        m_reason.swap(scratch.reason);
        m_newHash.swap(scratch.newHash);
        m_keeps.swap(scratch.keeps);
        m_walk.swap(scratch.walk);
        m_dependent.swap(scratch.dependent);
        m_claimSlots.swap(scratch.claimSlots);
    }

    // Names compared as the folder's file system compares them.
    bool sameName(int folder, const QString& a, const QString& b) const {
        return m_folds[size_t(folder)] ? a.toCaseFolded() == b.toCaseFolded() : a == b;
    }
    quint64 nameHash(int folder, const QString& name) const {
        return m_folds[size_t(folder)] ? NativeNameHash(name.toCaseFolded()) : NativeNameHash(name);
    }
    // The entry of the folder under the name whose nameHash is hash.
    FolderView::Entry entryOf(int folder, const QString& name, quint64 hash) {
        const QString& text = m_folderTexts[size_t(folder)];
        return m_folds[size_t(folder)] ? m_view.lookup(text, name)
                                       : m_view.lookupHashed(text, name, hash);
    }
    const QString& oldName(int i) const { return m_rows[size_t(i)].oldName; }
    const QString& newName(int i) const { return m_rows[size_t(i)].newName; }
    bool keepsItsName(int i) const { return m_keeps[size_t(i)]; }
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

    // The rows' present names: where they are, which files they name, and
    // which row holds each name.
    void readPresentNames() {
        m_folder.assign(size_t(m_n), 0);
        m_oldHash.assign(size_t(m_n), 0);
        m_present.assign(size_t(m_n), 0);
        m_holders = std::make_unique<NameTable>(size_t(m_n), m_folder, m_oldHash);
        const bool wantSources = !m_plan.sources.empty();
        for (int i = 0; i < m_n; ++i) {
            const PreviewRow& row = m_rows[size_t(i)];
            const int folder = m_folder[size_t(i)] = folderId(row);
            FolderView::Entry source;
            if (EntryNameProblem(row.oldName) == 0) {
                m_oldHash[size_t(i)] = nameHash(folder, row.oldName);
                source = entryOf(folder, row.oldName, m_oldHash[size_t(i)]);
            }
            if (!source.exists || source.isFolder)
                continue;
            m_present[size_t(i)] = 1;
            if (wantSources)
                m_plan.sources[size_t(i)] = source;
            // Every file present holds its name, whether it moves or not.
            m_holders->find(
                folder, m_oldHash[size_t(i)],
                [&](int other) { return sameName(folder, oldName(other), row.oldName); }, i);
        }
    }

    // What the last check kept of the same rows' present names, while the
    // view has not changed since.
    bool recallPresentNames() {
        if (!m_memo || m_memo->viewState == 0 || m_memo->viewState != m_view.state() ||
            m_memo->oldNames.size() != size_t(m_n))
            return false;
        PlanMemo& memo = *m_memo;
        const auto same = [](const QString& a, const QString& b) {
            return (a.constData() == b.constData() && a.size() == b.size()) || a == b;
        };
        for (int i = 0; i < m_n; ++i) {
            const PreviewRow& row = m_rows[size_t(i)];
            if (!same(row.oldName, memo.oldNames[size_t(i)]) ||
                !same(row.folder, memo.folders[size_t(i)]))
                return false;
        }
        swapPresentNames(memo);
        m_holders = std::make_unique<NameTable>(m_folder, m_oldHash, std::move(memo.holderSlots));
        return true;
    }

    // Hands what was found of the present names to the next check.
    void keepPresentNames(bool recalled) {
        if (!m_memo)
            return;
        PlanMemo& memo = *m_memo;
        memo.viewState = m_view.state();
        if (memo.viewState == 0)
            return;
        if (!recalled) {
            memo.folders.resize(size_t(m_n));
            memo.oldNames.resize(size_t(m_n));
            for (int i = 0; i < m_n; ++i) {
                memo.folders[size_t(i)] = m_rows[size_t(i)].folder;
                memo.oldNames[size_t(i)] = m_rows[size_t(i)].oldName;
            }
        }
        swapPresentNames(memo);
        memo.holderSlots = m_holders->takeSlots();
    }

    // What is known of the present names, between this check and the memo.
    void swapPresentNames(PlanMemo& memo) {
        m_folder.swap(memo.folder);
        m_folderTexts.swap(memo.folderTexts);
        m_folds.swap(memo.folds);
        m_present.swap(memo.present);
        m_oldHash.swap(memo.oldHash);
    }

    void readNewNames() {
        for (int i = 0; i < m_n; ++i) {
            const PreviewRow& row = m_rows[size_t(i)];
            const int folder = m_folder[size_t(i)];
            const bool noValue = row.noValue();
            const bool badNew = !noValue && EntryNameProblem(row.newName) != 0;
            unsigned& flags = m_plan.conflicts[size_t(i)];
            if (badNew)
                flags |= kInvalidName;
            if (!noValue && !badNew && row.newName.startsWith(u'.') &&
                !row.oldName.startsWith(u'.'))
                flags |= kBecomesHidden;
            const bool present = m_present[size_t(i)];
            // A row hidden by the file's own values stays (the run says why).
            const bool hiddenByValue = row.has(RowFlag::HiddenByValue);
            role(i) = present && !noValue && !badNew && !hiddenByValue ? Role::Moves : Role::Stays;
            if (role(i) == Role::Moves) {
                m_newHash[size_t(i)] = nameHash(folder, row.newName);
                m_keeps[size_t(i)] = sameName(folder, row.newName, row.oldName);
            }
        }
    }

    // Each new name goes to one row: a row that keeps its name first, else the
    // first in the preview; the others are refused.
    void claimTargets() {
        NameTable claimed(size_t(m_n), m_folder, m_newHash, std::move(m_claimSlots));
        const auto claim = [&](int i) {
            const int folder = m_folder[size_t(i)];
            return claimed.find(
                folder, m_newHash[size_t(i)],
                [&](int other) { return sameName(folder, newName(other), newName(i)); }, i);
        };
        for (int i = 0; i < m_n; ++i)
            if (role(i) == Role::Moves && keepsItsName(i))
                claim(i);
        for (int i = 0; i < m_n; ++i) {
            if (role(i) != Role::Moves)
                continue;
            const int first = claim(i);
            if (first >= 0 && first != i) {
                refuse(i, kDuplicateTarget);
                m_plan.conflicts[size_t(first)] |= kDuplicateTarget;
            }
        }
        m_claimSlots = claimed.takeSlots();
    }

    void findHolders() {
        for (int i = 0; i < m_n; ++i) {
            if (role(i) != Role::Moves)
                continue;
            // The file itself holds the name (the same bytes, or another letter
            // case where case is ignored): no conflict, no question.
            if (keepsItsName(i))
                continue;
            const int folder = m_folder[size_t(i)];
            // Every name a present file holds is in the view; where names
            // differ by case, one look-up there settles most rows (a fresh
            // name), without the holders' table.
            const bool folds = m_folds[size_t(folder)];
            FolderView::Entry target;
            if (!folds) {
                target = entryOf(folder, newName(i), m_newHash[size_t(i)]);
                if (!target.exists)
                    continue;
            }
            const int h = m_holders->find(folder, m_newHash[size_t(i)], [&](int other) {
                return sameName(folder, oldName(other), newName(i));
            });
            if (h >= 0) {
                m_plan.holder[size_t(i)] = h;
                continue;
            }
            if (folds)
                target = entryOf(folder, newName(i), m_newHash[size_t(i)]);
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
        std::vector<std::uint8_t>& state = m_walk;
        state.assign(size_t(m_n), kUnseen);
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

    // dependent[h]: the row waiting for h's file to leave its name (at most
    // one, since every new name goes to one row).
    void findDependents(std::vector<int>& dependent) {
        dependent.assign(size_t(m_n), -1);
        for (int i = 0; i < m_n; ++i)
            if (role(i) == Role::Moves && m_plan.holder[size_t(i)] >= 0)
                dependent[size_t(m_plan.holder[size_t(i)])] = i;
    }

    // Questions come up only for rows whose new name no row of the run
    // holds: each begins a chain of rows waiting for it, and the steps take
    // the chains in the order of their lowest rows (see orderSteps()).
    int firstQuestion() {
        if (m_asks.empty())
            return -1;
        std::vector<int>& dependent = m_dependent;
        findDependents(dependent);
        int first = -1, firstUnit = m_n;
        for (const int asked : m_asks) {
            int unit = asked;
            for (int j = dependent[size_t(asked)]; j >= 0; j = dependent[size_t(j)])
                unit = std::min(unit, j);
            if (unit < firstUnit) {
                firstUnit = unit;
                first = asked;
            }
        }
        return first;
    }

    void orderSteps() {
        // Nothing below looks a name up again.
        m_holders.reset();
        std::vector<int>().swap(m_folder);
        std::vector<int> dependent;
        findDependents(dependent);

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
    PlanMemo* m_memo;
    const int m_n;
    RenamePlan m_plan;
    std::vector<Role> m_role;
    std::vector<std::uint8_t> m_reason;
    std::vector<int> m_folder;
    std::vector<quint64> m_oldHash, m_newHash; // of the names as the folder compares them
    std::vector<char> m_present;               // rows whose file is there
    std::vector<std::uint8_t> m_walk;          // blockBehindStayers()
    std::vector<int> m_dependent;              // firstQuestion()
    std::vector<quint64> m_claimSlots;         // claimTargets()
    std::vector<char> m_keeps;                 // moving rows whose new name is their name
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
    return Planner(rows, view, nullptr).plan();
}

QString CheckPlan(std::vector<PreviewRow>& rows) {
    DiskFolderView view;
    return CheckPlan(rows, view);
}

QString CheckPlan(std::vector<PreviewRow>& rows, FolderView& view, PlanMemo* memo) {
    Planner planner(rows, view, memo);
    const int firstQuestion = planner.check();
    const std::vector<unsigned>& conflicts = planner.conflicts();
    for (size_t i = 0; i < rows.size(); ++i) {
        PreviewRow& row = rows[i];
        const unsigned c = conflicts[i];
        row.set(RowFlag::Duplicate, c & kDuplicateTarget);
        row.set(RowFlag::Taken, c & (kTakenOutside | kHeldInRun));
        row.set(RowFlag::InvalidName, c & kInvalidName);
        row.set(RowFlag::BecomesHidden, c & kBecomesHidden);
    }
    if (firstQuestion < 0)
        return {};
    const PreviewRow& asked = rows[size_t(firstQuestion)];
    return FolderOf(asked) + asked.newName;
}

} // namespace zarnex
