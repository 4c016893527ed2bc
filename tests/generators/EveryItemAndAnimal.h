#pragma once

// One script written by the item creator for every category and every option, and by the animal creator for
// every species and its kinds of output, through the real InsertText.
// Kept as tests/generators/fixtures/every_item_and_animal.d: the check commands read it, and any change to a
// generated line shows up in its diff.

#include "generators/AnimalGenerator.h"
#include "generators/ItemGenerator.h"

#include "ScriptedRandom.h"

#include "TabsHost.h"

#include <functional>

// Each generated block goes through the real InsertText of its own small document (the document's last,
// empty line stays behind), so the whole script reads as if every block had been inserted in turn.
struct ScriptWriter {
    QString text;
    void insert(const QStringList& lines)
    {
        OneDocument doc;
        doc.insert(lines);
        text += doc.editor()->text();
    }
};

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
inline void writeEveryItem(ScriptWriter& doc)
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

// Every species as a prototype, then instances of every kind: every include box, a new visual, a difficulty
// term, a series. Random values come from a scripted source, so the script stays the same.
inline void writeEveryAnimal(ScriptWriter& doc)
{
    const AppIdentity id = fixtureIdentity();
    ScriptedRandom random;  // every draw at the top of its range
    auto animal = [&](int species, const std::function<void(AnimalFields&)>& change) {
        AnimalFields f;
        chooseAnimalSpecies(f, species, random);
        change(f);
        if (!prepareAnimalFields(f).isEmpty())
            return false;
        doc.insert(CreateAnimalSeries(f, random, id));
        return true;
    };
    for (int k = 0; k < int(animalSpecies().size()); ++k)
        animal(k, [](AnimalFields& f) { f.subtype = int(animalSubtypes(f.species).size()) - 1; });
    const auto everyBox = [](AnimalFields& f) {
        f.mode = 1;
        f.includeThreaten = f.includeFollowInWater = f.includeFollowTime = f.includeScale = f.includeSleep = true;
    };
    animal(animalSpeciesIndex(QStringLiteral("Scavenger")), [&](AnimalFields& f) {
        everyBox(f);
        f.name = QStringLiteral("Scavenger_Big");
    });
    animal(animalSpeciesIndex(QStringLiteral("Dragon_Undead")), [&](AnimalFields& f) {
        everyBox(f);
        f.name = QStringLiteral("Dragon_Undead_Boss");
        f.newVisual = true;
        f.difficulty = true;
    });
    animal(animalSpeciesIndex(QStringLiteral("Gobbo_Warrior")), [&](AnimalFields& f) {
        everyBox(f);
        f.name = QStringLiteral("Gobbo_Chief");
        f.autogenerate = false;
        f.sleepStart = f.sleepEnd = QStringLiteral("0");
    });
    animal(animalSpeciesIndex(QStringLiteral("Wolf")), [](AnimalFields& f) {
        f.mode = 1;
        f.count = 3;
        f.random = true;
    });
}

inline QString everyItemAndAnimal()
{
    static const QString text = [] {
        ScriptWriter script;
        writeEveryItem(script);
        writeEveryAnimal(script);
        return script.text;
    }();
    return text;
}
