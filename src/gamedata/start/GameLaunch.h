#pragma once

#include "settings/Settings.h"

#include <QString>
#include <QStringList>

#include <functional>

class ProcessRunner;

// Starting a mod: the mod's archives are activated, its Base INI copy and archive index dump put in place, zSpy
// and the game (or the world editor) started with the command line of the start options, and everything put
// back when the game ends. Paths use '/'; names below the game folder are found whatever their letter case.
namespace GameStart {

// What a mod's INI asks of the launch.
struct ModIni {
    QStringList archives;  // ModAr: the ".mod" archives of the "VDF" key that exist in Data/ModVDF
    QString base;          // StrBase: the "Base" key when it names an ".ini" file, else empty
    QString baseProblem;   // why a "Base" value cannot be used (a path instead of a bare file name)
};

// Reads the "VDF" and "Base" keys the way the launch does: the first "VDF" anywhere (not case-sensitive), the
// next "=", the rest of that line split at blanks; "Base" likewise with blanks and control characters removed.
ModIni readModIni(const QString& iniText, const QString& gameFolder);

// StrProg: the program file the launch starts from System.
QString programName(bool gothic2, bool spacer);
// zSpy below the game folder.
QString zSpyRelativePath(bool gothic2);
// The arguments in their order: "-game:" + INI, then the switches of the enabled options.
QStringList commandLine(const QString& gameIni, const TGothic& options);

// How long zSpy gets to come up before the game starts.
constexpr int kZSpyDelayMs = 1500;

struct LaunchRequest {
    QString gameFolder;  // PATHGOTHIC of the game being started
    QString iniName;     // StrINI: the mod's INI file name in System
    bool gothic2 = true;
    TGothic options;
};

struct LaunchResult {
    bool started = false;
    QString error;        // why nothing runs (and everything is as it was), empty when the game runs
    QStringList program;  // program and arguments of the game as started, for the status line
};

struct RestoreReport {
    bool restored = false;  // a launch was undone
    QStringList problems;   // what could not be put back, with the reason
};

// One launch at a time. Before the first file moves, a small journal is written beside the program's other
// saved state; it lets the next start of the workbench (or `recover`) undo a launch whose end was never seen.
class GameLauncher {
public:
    GameLauncher(ProcessRunner& runner, QString journalFile);

    // Waits for zSpy; the window repaints meanwhile, tests only note the wish.
    std::function<void(int ms)> delay;

    // MenuItemINI without the question and the music: prepares the game folder and starts the program. Any
    // failure undoes what was done so far; a second launch while one is tracked is refused.
    LaunchResult launch(const LaunchRequest& request);

    bool active() const { return active_; }
    // TimerGTimer: when the game has ended, everything is put back and the report says so.
    RestoreReport poll();
    // Puts everything back now (the workbench is quitting, or the user asked).
    RestoreReport restore();
    // At start-up: a journal left by an earlier run is undone, unless its game still runs; then that game is
    // tracked again as if it had been started now.
    RestoreReport recover();

    QString journalFile() const { return journal_; }

private:
    struct State;
    bool writeJournal(const State& s, QString* error) const;
    RestoreReport undo(const State& s, bool gameEnded);

    ProcessRunner& runner_;
    QString journal_;
    bool active_ = false;
    std::shared_ptr<State> state_;
};

}  // namespace GameStart
