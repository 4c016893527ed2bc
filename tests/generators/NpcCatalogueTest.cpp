/*
 * Checks the fixed catalogues of NPC looks. The tests cover list sizes and named entries at fixed
 * indices, the spelling of body textures and heads per sex, relative picture paths, and the
 * fallback to a folder's -1.jpg when a picture file is missing. A last test checks that every
 * catalogue entry has its picture in the shipped data folder. Every function takes a bool male
 * first. Skins are the indices 0 to 3 into skinLetters().
 */
#include "generators/NpcCatalogues.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include "QtPrinters.h"

#include <gtest/gtest.h>

using namespace NpcCatalogues;

namespace {

TEST(NpcCatalogues, SizesAndLandmarks)
{
    // There are 6 male heads and 10 female heads.
    EXPECT_EQ(heads(true).size(), 6);
    EXPECT_EQ(heads(false).size(), 10);
    EXPECT_EQ(heads(false).at(9), QStringLiteral("Hum_Head_BabeHair"));
    // Face counts per skin 0 to 3. The 94 male faces of skin 2 are the count the NPC page shows
    // for BodyTex_N.
    const int maleFaces[] = {13, 14, 94, 20};
    const int femaleFaces[] = {2, 2, 17, 1};
    for (int skin = 0; skin < 4; ++skin) {
        EXPECT_EQ(faces(true, skin).size(), maleFaces[skin]) << skin;
        EXPECT_EQ(faces(false, skin).size(), femaleFaces[skin]) << skin;
        // Each face name carries its skin letter: "Face_" or "FaceBabe_", then
        // skinLetters().at(skin), then '_'.
        for (const QString& face : faces(true, skin))
            EXPECT_TRUE(face.startsWith(QStringLiteral("Face_") + skinLetters().at(skin) + QLatin1Char('_')))
                << face.toStdString();
        for (const QString& face : faces(false, skin))
            EXPECT_TRUE(face.startsWith(QStringLiteral("FaceBabe_") + skinLetters().at(skin) + QLatin1Char('_')));
    }
    // Female skins 4 and 5 have no face list of their own and reuse the one of skin 2.
    EXPECT_EQ(faces(false, 4), faces(false, 2));
    EXPECT_EQ(faces(false, 5), faces(false, 2));
    // Names with non-ASCII letters are kept exactly as written.
    EXPECT_TRUE(faces(true, 2).contains(QStringLiteral("Face_N_Tough_Lee_ähnlich")));
    EXPECT_EQ(faces(true, 2).at(22), QStringLiteral("Face_N_Normal01"));
    EXPECT_EQ(faces(true, 2).at(93), QStringLiteral("Face_N_ZombieMud"));
    // There are 49 male armours, with mixed-case names such as ITAR_KDW_N_MOD, and 6 female
    // armours.
    EXPECT_EQ(armours(true).size(), 49);
    EXPECT_EQ(armours(true).at(26), QStringLiteral("ItAr_MIL_L"));
    EXPECT_EQ(armours(true).at(22), QStringLiteral("ITAR_KDW_N_MOD"));
    EXPECT_EQ(armours(false).size(), 6);
    EXPECT_EQ(armours(false).at(0), QStringLiteral("ItAr_BauBabe_L"));
    EXPECT_EQ(walkingStyles().size(), 5);
    EXPECT_EQ(basicActivities().size(), 12);
    // The 12 basic activities must be a subset of the 43 activities in all.
    EXPECT_EQ(allActivities().size(), 43);
    for (const QString& a : basicActivities())
        EXPECT_TRUE(allActivities().contains(a)) << a.toStdString();
    EXPECT_EQ(guilds().size(), 15);
    EXPECT_EQ(guilds().at(6), QStringLiteral("GIL_NONE"));
    EXPECT_EQ(bodyTextureNames().at(2), QStringLiteral("BodyTex_N"));
}

TEST(NpcCatalogues, BodyTexturesAndHeadSpelling)
{
    // For men, textures 4 and 5 both give BodyTex_T. For women, 4 and 5 give separate F and S
    // textures. Indices 0 to 3 use the letters B, L, N and P for both sexes.
    const std::pair<int, const char*> male[] = {{0, "BodyTex_B"}, {1, "BodyTex_L"}, {2, "BodyTex_N"},
                                                {3, "BodyTex_P"}, {4, "BodyTex_T"}, {5, "BodyTex_T"}};
    const std::pair<int, const char*> female[] = {{0, "BodyTexBabe_B"}, {1, "BodyTexBabe_L"}, {2, "BodyTexBabe_N"},
                                                  {3, "BodyTexBabe_P"}, {4, "BodyTexBabe_F"}, {5, "BodyTexBabe_S"}};
    for (const auto& [t, name] : male)
        EXPECT_EQ(bodyTexture(true, t), QLatin1String(name));
    for (const auto& [t, name] : female)
        EXPECT_EQ(bodyTexture(false, t), QLatin1String(name));
    // headAsWritten can differ from the list spelling: male head 3 is written with a lower-case h,
    // while heads(true) lists it with a capital H.
    EXPECT_EQ(headAsWritten(true, 3), QStringLiteral("hum_Head_Pony"));
    EXPECT_EQ(heads(true).at(3), QStringLiteral("Hum_Head_Pony"));
    EXPECT_EQ(headAsWritten(true, 2), QStringLiteral("Hum_Head_Fighter"));
    EXPECT_EQ(headAsWritten(false, 3), QStringLiteral("Hum_Head_Babe3"));
}

TEST(NpcCatalogues, PicturePathsAndFallbacks)
{
    // Paths follow gfx/objects/<folder>/<MA|FE>/, then a skin letter folder for faces only, then
    // the index plus ".jpg". Female skin 5 uses the N folder.
    EXPECT_EQ(armourPicture(true, 26), QStringLiteral("gfx/objects/armor/MA/26.jpg"));
    EXPECT_EQ(armourPicture(false, 0), QStringLiteral("gfx/objects/armor/FE/0.jpg"));
    EXPECT_EQ(facePicture(true, 2, 5), QStringLiteral("gfx/objects/faces/MA/N/5.jpg"));
    EXPECT_EQ(facePicture(false, 5, 1), QStringLiteral("gfx/objects/faces/FE/N/1.jpg"));
    EXPECT_EQ(headPicture(false, 9), QStringLiteral("gfx/objects/headmeshes/FE/9.jpg"));

    // Only MA/B/0.jpg is created. Every other lookup falls back to -1.jpg in the sex folder,
    // without its skin folder, and that fallback file itself is not created here.
    QTemporaryDir dir;
    const QString root = dir.path() + QLatin1Char('/');
    QDir(root).mkpath(QStringLiteral("gfx/objects/faces/MA/B"));
    QFile(root + QStringLiteral("gfx/objects/faces/MA/B/0.jpg")).open(QIODevice::WriteOnly);
    EXPECT_EQ(existingPicture(root, facePicture(true, 0, 0)), root + QStringLiteral("gfx/objects/faces/MA/B/0.jpg"));
    EXPECT_EQ(existingPicture(root, facePicture(true, 0, 7)), root + QStringLiteral("gfx/objects/faces/MA/-1.jpg"));
    EXPECT_EQ(existingPicture(root, armourPicture(true, 3)), root + QStringLiteral("gfx/objects/armor/MA/-1.jpg"));
    EXPECT_EQ(existingPicture(root, headPicture(false, 1)), root + QStringLiteral("gfx/objects/headmeshes/FE/-1.jpg"));
}

}  // namespace

namespace {

TEST(NpcCatalogues, EveryEntryHasItsPreviewCard)
{
    // MERVALIND_DATA_DIR is supplied at build time. Every missing path is collected first, so one
    // failure lists all of them.
    const QString data = QStringLiteral(MERVALIND_DATA_DIR);
    QStringList missing;
    auto need = [&](const QString& relative) {
        if (!QFile::exists(data + relative))
            missing << relative;
    };
    // For both sexes, each armour, head and face of skins 0 to 3 needs its picture, and each of
    // the three folders needs its -1.jpg fallback.
    for (bool male : {true, false}) {
        for (int i = 0; i < armours(male).size(); ++i)
            need(armourPicture(male, i));
        for (int i = 0; i < heads(male).size(); ++i)
            need(headPicture(male, i));
        for (int skin = 0; skin < 4; ++skin)
            for (int i = 0; i < faces(male, skin).size(); ++i)
                need(facePicture(male, skin, i));
        const QString sex = male ? QStringLiteral("MA") : QStringLiteral("FE");
        for (const char* folder : {"armor", "faces", "headmeshes"})
            need(QStringLiteral("gfx/objects/%1/%2/-1.jpg").arg(QLatin1String(folder), sex));
    }
    EXPECT_TRUE(missing.isEmpty()) << missing.join(QLatin1Char(' ')).toStdString();
}

}  // namespace
