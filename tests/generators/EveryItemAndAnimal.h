#pragma once

// One script written by the item creator for every category and every option, through the real InsertText.
// Kept as tests/generators/fixtures/every_item_and_animal.d: the check commands read it, and any change to a
// generated line shows up in its diff.

#include "generators/ItemGenerator.h"

#include "TabsHost.h"

#include <functional>

inline AppIdentity fixtureIdentity()
{
    AppIdentity id;
    id.BITAPPLICATION = 32;
    id.VERSION = {4, 9, 0};
    id.VERSIONNAME = QStringLiteral("Emberfall");
    id.WEBADDRESS = QStringLiteral("https://mervalind.net");
    return id;
}

// Every category with its presets, then the options no preset reaches. Each item has its own identifier, so
// the script defines every name once.
inline void writeEveryItem(OneDocument& doc)
{
    const AppIdentity id = fixtureIdentity();
    auto item = [&](int category, const QString& name, const std::function<void(ItemFields&)>& change) {
        ItemFields f;
        applyItemCategory(f, category);
        f.id = name;
        f.counterVariable = name + QStringLiteral("_Var");
        change(f);
        if (!prepareItemFields(f).isEmpty())
            return false;
        doc.insert(CreateItem(f, id));
        return true;
    };
    for (int k = 0; k < int(itemCategories().size()); ++k)
        item(k, QStringLiteral("Kind_%1").arg(k), [](ItemFields&) {});
    item(1, QStringLiteral("Every_Effect"), [](ItemFields& f) {
        f.life = f.lifeMax = f.mana = f.manaMax = f.strength = f.dexterity = true;
        f.speed = f.slowTime = f.sound = true;
        f.counter = true;
        f.counterAttribute = 0;
    });
    item(4, QStringLiteral("Counter_Dex"), [](ItemFields& f) {
        f.dexterity = f.counter = true;
        f.counterAttribute = 3;
        f.texts = {true, true, true};
    });
    item(13, QStringLiteral("Every_Bonus"), [](ItemFields& f) {
        f.equipBonus = true;
        f.bonuses = {QStringLiteral("1"), QStringLiteral("2"), QStringLiteral("3"), QStringLiteral("4"),
                     QStringLiteral("5"), QStringLiteral("6"), QStringLiteral("7"), QStringLiteral("8")};
        f.conditions = {QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10"), QStringLiteral("10")};
    });
    item(21, QStringLiteral("Letter"), [](ItemFields& f) { f.documentKind = 1; });
    item(21, QStringLiteral("Map"), [](ItemFields& f) { f.documentKind = 3; });
    item(20, QStringLiteral("Robe"), [](ItemFields& f) {
        f.bonuses = {QStringLiteral("0"),  QStringLiteral("0"),  QStringLiteral("0"),  QStringLiteral("0"),
                     QStringLiteral("50"), QStringLiteral("50"), QStringLiteral("20"), QStringLiteral("20")};
    });
}

inline QString everyItemAndAnimal()
{
    OneDocument doc;
    writeEveryItem(doc);
    return doc.editor()->text();
}
