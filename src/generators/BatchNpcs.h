#pragma once

#include "core/AppInfo.h"
#include "core/Dialog.h"
#include "generators/Campsite.h"
#include "generators/NpcGenerator.h"

#include <QString>
#include <QStringList>

#include <vector>

class LanguageText;

// The batch NPC creator: many NPCs in one run, with either the NPC creator's random routines ("Generic") or a
// day plan made for the whole group over a camp ("Intelligent").

// --- The intelligent plan --------------------------------------------------------------------------------

// Activity codes of the plan and the routines written for them.
namespace BatchActivity {
enum Code : int {
    Sleep = 0,
    Pee = 1,
    PlayLute = 2,
    PracticeSword = 3,
    SitBench = 4,
    SitCampfire = 5,
    Smalltalk = 6,
    SmokeJoint = 7,
    StandArmsCrossed = 8,
    StandDrinking = 9,
    StandEating = 10,
    StandGuarding = 11,
    StandWP = 12,
};
QString routineName(int code);  // "TA_Sleep" .. "TA_Stand_WP"
bool isStanding(int code);      // 2, 3 and 7 to 12
}  // namespace BatchActivity

struct TTimePoint {
    int H = 0;
    int M = 0;
    bool operator==(const TTimePoint&) const = default;
};

// One routine entry.
struct TTA {
    bool USED = false;
    TTimePoint STARTTIME;
    int TA = 0;
    QString WP;
};

struct TNPC {
    QString NAME;
    std::vector<TTA> DAY;  // in time order
};

// One camp waypoint and whether it is taken in each time slot.
struct TWP {
    QString NAME;
    std::vector<bool> DAY;
};

struct TRoutine {
    std::vector<TWP> WPS;
};

struct TCamp {
    TRoutine SLEEP, GUARD, STAND, SITCAMPFIRE, SITBENCH, SMALLTALK, PEE;
};

struct PlanOptions {
    int routines = 8;  // R, 2..9
    bool guardsCanGoPeeing = true;
    bool rotateGuards = true;
};

struct IntelligentPlan {
    TCamp CAMP;
    std::vector<TNPC> NPCS;
    std::vector<TTimePoint> slotStarts;  // the start of each time slot, shared by the group
    QStringList report;                  // shortfalls, in the order they were found
};

// Plans the routines of `names` (one NPC each, in order) over `camp`. The waypoint lists are taken line by line
// with blanks around a name dropped and blank lines skipped (a blank waypoint is no place to send anybody).
IntelligentPlan planIntelligentRoutines(const TCampsite& camp, const QStringList& names, const PlanOptions& options,
                                        RandomSource& random, const LanguageText& language);

// The routine lines of NPC `i` of the plan (the body of its routine function).
QStringList WriteIntelligentRoutines(const IntelligentPlan& plan, int i);

// --- The batch ---------------------------------------------------------------------------------------------

// The fields of the "Create NPCs" window. Generation repairs and advances them as the window shows them.
struct BatchNpcFields {
    QStringList names = {QStringLiteral("Orlun")};
    bool male = true;
    QString startId = QStringLiteral("901");
    QString strength = QStringLiteral("1");
    QString routines = QStringLiteral("8");
    bool basicRoutines = true;
    QString waypoint = QStringLiteral("1");
    bool intelligent = false;  // "Intelligent"; "Generic" is its opposite
    bool createDialogFiles = true;
    QString startVoice = QStringLiteral("1");
    QString armour = QStringLiteral("ItAr_MIL_L");  // the text of the enabled armour list
    bool randomArmour = false;
    int guildIndex = 6;
    QString createdBy;
    QString note;
    QStringList ids = {QStringLiteral("901")};
    bool idsEnabled = false;
    QStringList voices = {QStringLiteral("1")};
    bool voicesEnabled = false;
    bool guardsCanGoPeeing = true;
    bool rotateGuards = true;
};

// One new document of a run: where it will be saved, its dialog header and its text.
struct BatchDocument {
    QString folder;    // "saves/npcs/" or "saves/dialogs/" (relative to the program folder)
    QString fileName;  // "NPC_901_Orlun.d", "DIA_NPC_901_Orlun.d"
    TDialog dialog;
    QStringList lines;
};

struct BatchRun {
    QString error;  // non-empty: nothing was generated (the name list was refused)
    std::vector<BatchDocument> documents;
    QStringList output;  // the Wld_InsertNpc lines
    QStringList report;
    IntelligentPlan plan;  // the last plan (empty in generic mode)
};

// The male voice cycle 1, 3, 4 .. 14 and the female 16, 17.
const std::vector<int>& voiceCycle(bool male);

// Checks the name lines: each must be usable as part of a script identifier and a file name (letters A-Z and
// a-z, digits and "_"), and no two NPCs of a run may get the same identifier. Empty when all are fine, else one
// message line per fault naming its line (1-based).
QStringList checkNpcNames(const QStringList& names);

// "Generate": checks, repairs the fields, plans and writes every document. `camp` is the Campsite window's camp.
BatchRun GenerateNpcs(BatchNpcFields& fields, const TCampsite& camp, RandomSource& random, const AppIdentity& identity,
                      const LanguageText& language);

// The next waypoint of generic mode: a trailing whole number counts up with its width kept ("5" -> "6",
// "WP_07" -> "WP_08", "009" -> "010"); a waypoint without a trailing number stays as it is.
QString nextWaypoint(const QString& waypoint);

// "Generate IDs" and "Generate Voices": n lines from the start value (an empty start takes "901", or "1" / "16").
QStringList GenerateIds(QString& startId, int n);
QStringList GenerateVoices(QString& startVoice, bool male, int n);

// "Generate Name" without "Auto": an optional vowel part, 2 to 4 consonant-vowel syllables, first letter upper.
QString GenerateSyllableName(bool basic, RandomSource& random);

// The validation line under the lists: empty while the enabled lists match the names.
QString validationLine(const BatchNpcFields& fields, const LanguageText& language);

// The field files under "data/": names, output, IDs and voices.
struct FieldFiles {
    static QString FILENAMEGENNPC() { return QStringLiteral("gen_npc.dat"); }
    static QString FILENAMEGENOUT() { return QStringLiteral("gen_out.dat"); }
    static QString FILENAMEGENIDS() { return QStringLiteral("gen_ids.dat"); }
    static QString FILENAMEGENVOI() { return QStringLiteral("gen_voi.dat"); }
};
// Writes the four lists together (all or none); empty on success, else the reason.
QString saveFieldFiles(const QString& dataFolder, const QStringList& names, const QStringList& output,
                       const QStringList& ids, const QStringList& voices, int codePage);
// Reads each list whose file exists; a missing file leaves its list as it was.
void loadFieldFiles(const QString& dataFolder, QStringList& names, QStringList& output, QStringList& ids,
                    QStringList& voices, int codePage);

// The built-in name list ("data/npc_names.dat", one name a line); empty when the file cannot be read.
QStringList loadNameList(const QString& file);
