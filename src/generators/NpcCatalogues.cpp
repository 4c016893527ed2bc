/*
 * Holds the fixed name lists the NPC pages offer (heads, faces by gender and skin, armours, body
 * textures, walking styles, activities, guilds) and builds the picture paths that go with a chosen
 * entry. Each list is a namespace-scope or function-local static handed out by const reference, so
 * callers read it without copying and it stays valid while the program runs. A skin is an index
 * into skinLetters, and the same index picks a face list, a body texture and the face picture
 * folder. existingPicture turns a relative picture path into a full one and falls back to a
 * "-1.jpg" file when the picture is missing.
 */
#include "generators/NpcCatalogues.h"

#include <QFileInfo>

using namespace Qt::Literals::StringLiterals;

namespace NpcCatalogues {

namespace {

// clang-format off
const QStringList maleHeads = {
        u"Hum_Head_Bald"_s, u"Hum_Head_FatBald"_s, u"Hum_Head_Fighter"_s, u"Hum_Head_Pony"_s, u"Hum_Head_Psionic"_s,
        u"Hum_Head_Thief"_s};

const QStringList femaleHeads = {
        u"Hum_Head_Babe"_s, u"Hum_Head_Babe1"_s, u"Hum_Head_Babe2"_s, u"Hum_Head_Babe3"_s, u"Hum_Head_Babe4"_s,
        u"Hum_Head_Babe5"_s, u"Hum_Head_Babe6"_s, u"Hum_Head_Babe7"_s, u"Hum_Head_Babe8"_s, u"Hum_Head_BabeHair"_s};

// faces() picks one of the four male lists by skin index.
const QStringList maleFacesB = {
        u"Face_B_Cavalorn"_s, u"Face_B_CorAngar"_s, u"Face_B_Gorn"_s, u"Face_B_Normal01"_s,
        u"Face_B_Normal_Kharim"_s, u"Face_B_Normal_Kirgo"_s, u"Face_B_Normal_Orik"_s, u"Face_B_Normal_Sharky"_s,
        u"Face_B_Saturas"_s, u"Face_B_Thorus"_s, u"Face_B_ToughBald"_s, u"Face_B_Tough_Pacho"_s,
        u"Face_B_Tough_Silas"_s};

const QStringList maleFacesL = {
        u"Face_L_Diego"_s, u"Face_L_Ian"_s, u"Face_L_Jackal"_s, u"Face_L_NormalBart01"_s, u"Face_L_NormalBart02"_s,
        u"Face_L_NormalBart_Rufus"_s, u"Face_L_Normal_GorNaBar"_s, u"Face_L_Ratford"_s, u"Face_L_Scatty"_s,
        u"Face_L_Tough01"_s, u"Face_L_Tough02"_s, u"Face_L_ToughBald01"_s, u"Face_L_ToughBart_Quentin"_s,
        u"Face_L_Tough_Santino"_s};

const QStringList maleFacesN = {
        u"Face_N_Bartholo"_s, u"Face_N_Bloodwyn"_s, u"Face_N_Bullit"_s, u"Face_N_Cipher_neu"_s, u"Face_N_CoolPock"_s,
        u"Face_N_Corristo"_s, u"Face_N_Drax"_s, u"Face_N_Fingers"_s, u"Face_N_Fortuno"_s, u"Face_N_Gomez"_s,
        u"Face_N_Homer"_s, u"Face_N_Horatio"_s, u"Face_N_ImportantGrey"_s, u"Face_N_ImportantOld"_s,
        u"Face_N_Important_Arto"_s, u"Face_N_Lares"_s, u"Face_N_Lee"_s, u"Face_N_Lefty"_s, u"Face_N_MadPsi"_s,
        u"Face_N_Milten"_s, u"Face_N_Mordrag"_s, u"Face_N_Mud"_s, u"Face_N_Normal01"_s, u"Face_N_Normal02"_s,
        u"Face_N_Normal03"_s, u"Face_N_Normal04"_s, u"Face_N_Normal05"_s, u"Face_N_Normal06"_s, u"Face_N_Normal07"_s,
        u"Face_N_Normal08"_s, u"Face_N_Normal14"_s, u"Face_N_Normal16"_s, u"Face_N_Normal17"_s, u"Face_N_Normal18"_s,
        u"Face_N_Normal19"_s, u"Face_N_Normal20"_s, u"Face_N_NormalBart01"_s, u"Face_N_NormalBart02"_s,
        u"Face_N_NormalBart03"_s, u"Face_N_NormalBart04"_s, u"Face_N_NormalBart05"_s, u"Face_N_NormalBart06"_s,
        u"Face_N_NormalBart08"_s, u"Face_N_NormalBart09"_s, u"Face_N_NormalBart10"_s, u"Face_N_NormalBart11"_s,
        u"Face_N_NormalBart12"_s, u"Face_N_NormalBart16"_s, u"Face_N_NormalBart17"_s, u"Face_N_NormalBart20"_s,
        u"Face_N_NormalBart21"_s, u"Face_N_NormalBart22"_s, u"Face_N_NormalBart_Dexter"_s,
        u"Face_N_NormalBart_Dusty"_s, u"Face_N_NormalBart_Graham"_s, u"Face_N_NormalBart_Grim"_s,
        u"Face_N_NormalBart_Huno"_s, u"Face_N_NormalBart_Senyan"_s, u"Face_N_NormalBart_Swiney"_s,
        u"Face_N_Normal_Blade"_s, u"Face_N_Normal_Cord"_s, u"Face_N_Normal_Erpresser"_s,
        u"Face_N_Normal_Olli_Kahn"_s, u"Face_N_Normal_Sly"_s, u"Face_N_Normal_Spassvogel"_s,
        u"Face_N_Normal_Stone"_s, u"Face_N_OldBald_Jeremiah"_s, u"Face_N_Pirat01"_s, u"Face_N_Player"_s,
        u"Face_N_Raven"_s, u"Face_N_Ricelord"_s, u"Face_N_Richter"_s, u"Face_N_Scar"_s, u"Face_N_Snaf"_s,
        u"Face_N_Torlof"_s, u"Face_N_ToughBart01"_s, u"Face_N_Tough_Lee_ähnlich"_s, u"Face_N_Tough_Okyl"_s,
        u"Face_N_Tough_Skip"_s, u"Face_N_Weak04"_s, u"Face_N_Weak05"_s, u"Face_N_Weak12"_s, u"Face_N_Weak_Asghan"_s,
        u"Face_N_Weak_BaalNetbek"_s, u"Face_N_Weak_Cipher_alt"_s, u"Face_N_Weak_Herek"_s,
        u"Face_N_Weak_Markus_Kark"_s, u"Face_N_Weak_Orry"_s, u"Face_N_Weak_Ulbert"_s, u"Face_N_Whistler"_s,
        u"Face_N_Wolf"_s, u"Face_N_Xardas"_s, u"Face_N_YBerion"_s, u"Face_N_ZombieMud"_s};

const QStringList maleFacesP = {
        u"Face_P_Gilbert"_s, u"Face_P_Greg"_s, u"Face_P_Lester"_s, u"Face_P_Normal01"_s, u"Face_P_Normal02"_s,
        u"Face_P_Normal03"_s, u"Face_P_NormalBald"_s, u"Face_P_NormalBart01"_s, u"Face_P_NormalBart_Cronos"_s,
        u"Face_P_NormalBart_Nefarius"_s, u"Face_P_NormalBart_Riordian"_s, u"Face_P_Normal_Fletcher"_s,
        u"Face_P_OldMan_Gravo"_s, u"Face_P_ToughBald"_s, u"Face_P_ToughBald_Nek"_s, u"Face_P_Tough_Drago"_s,
        u"Face_P_Tough_Rodriguez"_s, u"Face_P_Tough_Torrez"_s, u"Face_P_Weak_Cutter"_s, u"Face_P_Weak_Ulf_Wohlers"_s};

// The female B, L and P lists are much shorter than the male ones, so an index that is valid in a
// male face list may be out of range here.
const QStringList femaleFacesB = {
        u"FaceBabe_B_RedLocks"_s, u"FaceBabe_B_RedLocks2"_s};

const QStringList femaleFacesL = {
        u"FaceBabe_L_Charlotte"_s, u"FaceBabe_L_Charlotte2"_s};

const QStringList femaleFacesN = {
        u"FaceBabe_N_Anne"_s, u"FaceBabe_N_BauBlonde"_s, u"FaceBabe_N_BlackHair"_s, u"FaceBabe_N_Blondie"_s,
        u"FaceBabe_N_BlondTattoo"_s, u"FaceBabe_N_Brown"_s, u"FaceBabe_N_GreyCloth"_s, u"FaceBabe_N_HairAndCloth"_s,
        u"FaceBabe_N_Hure"_s, u"FaceBabe_N_Lilo"_s, u"FaceBabe_N_MidBauBlonde"_s, u"FaceBabe_N_OldBlonde"_s,
        u"FaceBabe_N_OldBrown"_s, u"FaceBabe_N_PinkHair"_s, u"FaceBabe_N_VlkBlonde"_s, u"FaceBabe_N_WhiteCloth"_s,
        u"FaceBabe_N_YoungBlonde"_s};

const QStringList femaleFacesP = {
        u"FaceBabe_P_MidBlonde"_s};

const QStringList maleArmours = {
        u"ItAr_Barkeeper"_s, u"ItAr_BAU_L"_s, u"ItAr_BAU_M"_s, u"ItAr_BDT_H"_s, u"ItAr_BDT_M"_s,
        u"ItAr_Bloodwyn_Addon"_s, u"ItAr_CorAngar"_s, u"ItAr_Dementor"_s, u"ItAr_Diego"_s, u"ItAr_DJG_Crawler"_s,
        u"ItAr_DJG_H"_s, u"ItAr_DJG_L"_s, u"ItAr_DJG_M"_s, u"ItAr_Fake_RANGER"_s, u"ItAr_Fell"_s,
        u"ItAr_FireArmor_Addon"_s, u"ItAr_Governor"_s, u"ItAr_Judge"_s, u"ItAr_KDF_H"_s, u"ItAr_KDF_L"_s,
        u"ItAr_KDW_H"_s, u"ItAr_KDW_L_Addon"_s, u"ITAR_KDW_N_MOD"_s, u"ItAr_Leather_L"_s, u"ItAr_Lester"_s,
        u"ItAr_MayaZombie_Addon"_s, u"ItAr_MIL_L"_s, u"ItAr_MIL_M"_s, u"ItAr_NOV_L"_s, u"ItAr_OldTrousers"_s,
        u"ItAr_OreBaron_Addon"_s, u"ItAr_PAL_H"_s, u"ItAr_PAL_M"_s, u"ItAr_PAL_Skel2"_s, u"ItAr_PIR_H_Addon"_s,
        u"ItAr_PIR_L_Addon"_s, u"ItAr_PIR_M_Addon"_s, u"ItAr_Prisoner"_s, u"ItAr_RANGER_Addon"_s,
        u"ItAr_Raven_Addon"_s, u"ItAr_SLD_H"_s, u"ItAr_SLD_L"_s, u"ItAr_SLD_M"_s, u"ItAr_Smith"_s,
        u"ItAr_Thorus_Addon"_s, u"ItAr_VLK_H"_s, u"ItAr_VLK_L"_s, u"ItAr_VLK_M"_s, u"ItAr_Xardas"_s};

const QStringList femaleArmours = {
        u"ItAr_BauBabe_L"_s, u"ItAr_BauBabe_M"_s, u"ItAr_DJG_Babe"_s, u"ItAr_VlkBabe_H"_s, u"ItAr_VlkBabe_L"_s,
        u"ItAr_VlkBabe_M"_s};

// bodyTextureNames returns these four. bodyTexture keeps its own lists, and the female one there
// has a fifth entry.
const QStringList bodyTextures = {
        u"BodyTex_B"_s, u"BodyTex_L"_s, u"BodyTex_N"_s, u"BodyTex_P"_s};

const QStringList styles = {
        u"Humans_Arrogance.mds"_s, u"Humans_Mage.mds"_s, u"Humans_Relaxed.mds"_s, u"Humans_Tired.mds"_s,
        u"Humans_Militia.mds"_s};

// Each entry here also appears in the full activity list below.
const QStringList basic = {
        u"TA_Pee"_s, u"TA_Play_Lute"_s, u"TA_Practice_Sword"_s, u"TA_Sit_Bench"_s, u"TA_Sit_Campfire"_s,
        u"TA_Smalltalk"_s, u"TA_Smoke_Joint"_s, u"TA_Stand_ArmsCrossed"_s, u"TA_Stand_Drinking"_s,
        u"TA_Stand_Eating"_s, u"TA_Stand_Guarding"_s, u"TA_Stand_WP"_s};

const QStringList all = {
        u"TA_Circle"_s, u"TA_Cook_Cauldron"_s, u"TA_Cook_Stove"_s, u"TA_Cook_Pan"_s, u"TA_Guard_Hammer"_s,
        u"TA_Guard_Passage"_s, u"TA_Pee"_s, u"TA_Dance"_s, u"TA_Announce_Herold"_s, u"TA_Play_Lute"_s,
        u"TA_Potion_Alchemy"_s, u"TA_Practice_Magic"_s, u"TA_Practice_Sword"_s, u"TA_Pray_Innos"_s,
        u"TA_Pray_Sleeper"_s, u"TA_Preach_Vatras"_s, u"TA_Read_Bookstand"_s, u"TA_RangerMeeting"_s,
        u"TA_Repair_Hut"_s, u"TA_Saw"_s, u"TA_Sit_Bench"_s, u"TA_Sit_Campfire"_s, u"TA_Sit_Chair"_s,
        u"TA_Sit_Throne"_s, u"TA_Smalltalk"_s, u"TA_Smith_Anvil"_s, u"TA_Smith_Cool"_s, u"TA_Smith_Fire"_s,
        u"TA_Smith_Sharp"_s, u"TA_Smoke_Joint"_s, u"TA_Smoke_Waterpipe"_s, u"TA_Spit_Fire"_s,
        u"TA_Stand_ArmsCrossed"_s, u"TA_Stand_Dementor"_s, u"TA_Stand_Drinking"_s, u"TA_Stand_Eating"_s,
        u"TA_Stand_Guarding"_s, u"TA_Stand_Sweeping"_s, u"TA_Stand_WP"_s, u"TA_Stomp_Herb"_s, u"TA_Study_WP"_s,
        u"TA_Sweep_FP"_s, u"TA_Wash_FP"_s};

const QStringList guildNames = {
        u"GIL_BAU"_s, u"GIL_BDT"_s, u"GIL_DJG"_s, u"GIL_DMT"_s, u"GIL_KDF"_s, u"GIL_MIL"_s, u"GIL_NONE"_s,
        u"GIL_NOV"_s, u"GIL_ORC"_s, u"GIL_OUT"_s, u"GIL_PAL"_s, u"GIL_PIR"_s, u"GIL_SLD"_s, u"GIL_STRF"_s,
        u"GIL_VLK"_s};

// clang-format on
}  // namespace
const QStringList& skinLetters()
{
    // The order fixes the skin index: 0 B, 1 L, 2 N, 3 P. faces, bodyTexture and facePicture all
    // read the index this way.
    static const QStringList letters = {u"B"_s, u"L"_s, u"N"_s, u"P"_s};
    return letters;
}

const QStringList& heads(bool male)
{
    return male ? maleHeads : femaleHeads;
}

const QStringList& faces(bool male, int skin)
{
    // Skin 2 and any index outside 0 to 3 fall through to the N lists, so an unknown skin still
    // gets faces.
    switch (skin) {
    case 0: return male ? maleFacesB : femaleFacesB;
    case 1: return male ? maleFacesL : femaleFacesL;
    case 3: return male ? maleFacesP : femaleFacesP;
    default: return male ? maleFacesN : femaleFacesN;
    }
}

const QStringList& armours(bool male)
{
    return male ? maleArmours : femaleArmours;
}
const QStringList& bodyTextureNames()
{
    return bodyTextures;
}
const QStringList& walkingStyles()
{
    return styles;
}
const QStringList& basicActivities()
{
    return basic;
}
const QStringList& allActivities()
{
    return all;
}
const QStringList& guilds()
{
    return guildNames;
}

QString bodyTexture(bool male, int t)
{
    static const QStringList maleTex = {u"BodyTex_B"_s, u"BodyTex_L"_s, u"BodyTex_N"_s, u"BodyTex_P"_s};
    static const QStringList femaleTex = {u"BodyTexBabe_B"_s, u"BodyTexBabe_L"_s, u"BodyTexBabe_N"_s,
                                          u"BodyTexBabe_P"_s, u"BodyTexBabe_F"_s};
    // Both genders index B, L, N, P as 0 to 3, and females also have 4. Any other index gives the
    // fallback: a male t of 4 returns BodyTex_T, and a female t of 5 or -1 returns BodyTexBabe_S.
    const QStringList& list = male ? maleTex : femaleTex;
    if (t >= 0 && t < list.size())
        return list.at(t);
    return male ? u"BodyTex_T"_s : u"BodyTexBabe_S"_s;
}

QString headAsWritten(bool male, int index)
{
    // Male head 3 is returned with a lower-case h, unlike its entry in maleHeads. Every other
    // index comes from heads(), where an out-of-range index gives an empty string through
    // QStringList::value.
    if (male && index == 3)
        return u"hum_Head_Pony"_s;
    return heads(male).value(index);
}

static QString sexFolder(bool male)
{
    // Shared by the three picture paths: MA for male, FE for female.
    return male ? u"MA"_s : u"FE"_s;
}

QString armourPicture(bool male, int index)
{
    // Male index 3 gives "gfx/objects/armor/MA/3.jpg". The path is relative, with no leading
    // separator.
    return u"gfx/objects/armor/"_s + sexFolder(male) + u'/' + QString::number(index) + u".jpg"_s;
}

QString facePicture(bool male, int skin, int index)
{
    // A skin outside 0 to 3 uses the N folder. Female skin 0 with index 1 gives
    // "gfx/objects/faces/FE/B/1.jpg".
    return u"gfx/objects/faces/"_s + sexFolder(male) + u'/' + skinLetters().value(skin, u"N"_s) + u'/' +
           QString::number(index) + u".jpg"_s;
}

QString headPicture(bool male, int index)
{
    return u"gfx/objects/headmeshes/"_s + sexFolder(male) + u'/' + QString::number(index) + u".jpg"_s;
}

QString existingPicture(const QString& applicationFolder, const QString& relative)
{
    // applicationFolder is joined with no separator in between, so it must already end with one.
    const QString full = applicationFolder + relative;
    if (QFileInfo::exists(full))
        return full;
    // Faces keep their stand-in one folder up, beside the skin folders.
    QString folder = relative.left(relative.lastIndexOf(u'/'));
    // Other pictures fall back within their own folder: "gfx/objects/armor/MA/3.jpg" becomes
    // "gfx/objects/armor/MA/-1.jpg". Face paths go up past the skin folder:
    // "gfx/objects/faces/FE/B/1.jpg" becomes "gfx/objects/faces/FE/-1.jpg".
    if (relative.startsWith(u"gfx/objects/faces/"_s))
        folder = folder.left(folder.lastIndexOf(u'/'));
    // The fallback path is returned without checking that the file exists.
    return applicationFolder + folder + u"/-1.jpg"_s;
}

}  // namespace NpcCatalogues
