/*
 * Registers the "generate item" and "generate animal" commands, which turn command-line options
 * into the field sets the item and animal generators take and print the script lines those
 * generators return. Each handler first resolves its required selector (category or species) with
 * pick, lets that choice preset the fields, then lays the given options over the presets. It then
 * rejects stray positional arguments or parser errors, runs the generator's own prepare check and
 * prints the result. Usage mistakes go through usageError, a failed prepare check prints to io.err
 * and returns 1, and success returns 0.
 */
#include "cli/GenerateCommands.h"

#include "generators/AnimalGenerator.h"
#include "generators/ItemGenerator.h"

#include <memory>

namespace Cli {

namespace {

// Every line ends in CR LF whatever the platform, so the printed text can be pasted into a script
// as it is.
void print(const QStringList& lines, Io& io)
{
    for (const QString& line : lines)
        io.out << line << "\r\n";
}

// An entry of `list` by its text (any letter case) or its index.
bool pick(const QStringList& list, const QString& given, int* index)
{
    // Text matches are tried before numbers, so an entry whose text is itself a number is found by
    // text first. With the list {"A", "B"}: "b" gives 1, "1" has no text match and parses to index
    // 1, and "2" is out of range and gives false. On false, *index is left as it was.
    for (int i = 0; i < list.size(); ++i)
        if (list[i].compare(given, Qt::CaseInsensitive) == 0) {
            *index = i;
            return true;
        }
    bool ok = false;
    const int i = given.toInt(&ok);
    if (!ok || i < 0 || i >= list.size())
        return false;
    *index = i;
    return true;
}

// Shown as the usage line of the command; the option names here must match the ones the handler
// reads below.
const char* const itemUsage =
    "--category <name or number> [--id ID] [--name TEXT] [--value N] [--type T] [--material M] [--wear W] "
    "[--life N] [--life-max] [--mana N] [--mana-max] [--strength N] [--dexterity N] [--speed MS] [--slow-time] "
    "[--sound] [--funct] [--counter T1,T2,T3] [--counter-variable NAME] [--counter-attribute A] [--damage N] "
    "[--damage-type T] [--munition M] [--condition-strength|-dexterity|-life|-mana N] "
    "[--bonus-strength|-dexterity|-life|-mana|-edge|-point|-magic|-fire N] [--document Letter|Book|Map] "
    "[--text1|--text2|--text3 TEXT]";

int generateItem(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("generate item");
    Options options(args);
    QString value;
    // The category is required because its presets are applied before any other option is read.
    if (!options.value(QStringLiteral("--category"), &value))
        return usageError(
            io, command,
            QStringLiteral("needs --category (one of: %1)").arg(itemCategoryCaptions().join(QStringLiteral(", "))));
    int category = 0;
    if (!pick(itemCategoryCaptions(), value, &category))
        return usageError(io, command, QStringLiteral("unknown category \"%1\"").arg(value));
    ItemFields f;
    applyItemCategory(f, category);  // the category presets the fields first, as on the page

    // Fills a text field only when its option is given, so an unspecified field keeps the
    // category's preset. `value` is the one buffer shared by all the lookups in this function.
    auto text = [&](const char* name, QString& field) {
        if (options.value(QLatin1String(name), &value))
            field = value;
    };
    text("--id", f.id);
    text("--name", f.name);
    text("--value", f.value);
    // A number option switches its box on; the field keeps the text for the generator's check.
    auto effect = [&](const char* name, bool& on, QString& field) {
        // A box is only ever switched on here, never off, so a box the category switched on stays
        // on when its option is missing.
        if (options.value(QLatin1String(name), &value)) {
            on = true;
            field = value;
        }
    };
    effect("--life", f.life, f.lifeValue);
    effect("--mana", f.mana, f.manaValue);
    effect("--strength", f.strength, f.strengthValue);
    effect("--dexterity", f.dexterity, f.dexterityValue);
    effect("--speed", f.speed, f.speedValue);
    effect("--damage", f.damage, f.damageValue);
    // OR with the preset: a flag can add a setting but cannot clear one the category already set.
    f.lifeMax = options.flag(QStringLiteral("--life-max")) || f.lifeMax;
    f.manaMax = options.flag(QStringLiteral("--mana-max")) || f.manaMax;
    f.slowTime = options.flag(QStringLiteral("--slow-time")) || f.slowTime;
    f.sound = options.flag(QStringLiteral("--sound")) || f.sound;
    f.funct = options.flag(QStringLiteral("--funct")) || f.funct;

    // Pairs an option name with its allowed entries and the int that pick writes the chosen index
    // into.
    struct ListOption {
        const char* name;
        QStringList entries;
        int* index;
    };
    // -1 means "no document preset and no --document given", which skips the document step below.
    // When the preset has a document, its kind is the starting value, so re-picking the same kind
    // leaves the fields unchanged.
    int documentKind = f.document ? f.documentKind : -1;
    const ListOption lists[] = {
        {"--type", itemTypes(), &f.itemType},
        {"--material", itemMaterials(), &f.material},
        {"--wear", itemWears(), &f.wear},
        {"--damage-type", itemDamageTypes(), &f.damageType},
        {"--munition", itemMunitions(), &f.munition},
        {"--counter-attribute", itemCounterAttributes(), &f.counterAttribute},
        {"--document", itemDocumentKinds(), &documentKind},
    };
    for (const ListOption& l : lists) {
        if (!options.value(QLatin1String(l.name), &value))
            continue;
        // pick writes straight into the field through l.index. The first option with an unknown
        // value ends the command with a message that lists that option's entries.
        if (!pick(l.entries, value, l.index))
            return usageError(io, command,
                              QStringLiteral("%1 takes one of: %2").arg(QLatin1String(l.name), l.entries.join(", ")));
    }
    // Entry 0 of the document kinds switches the document off, and any higher index switches it on
    // and also forces funct on.
    if (documentKind >= 0) {
        f.document = documentKind > 0;
        f.documentKind = documentKind;
        f.funct = f.funct || f.document;
    }
    if (options.value(QStringLiteral("--counter"), &value)) {
        // Exactly three comma-separated parts are accepted: "10,20,30" passes and "10,20" is
        // rejected. The parts are stored as text.
        const QStringList parts = value.split(QLatin1Char(','));
        if (parts.size() != 3)
            return usageError(io, command, QStringLiteral("--counter takes three thresholds, as 10,20,30"));
        f.counter = true;
        // The default variable name is built from the id after --id was applied, for example id
        // "ITFO_X" gives "ITFO_X_Var".
        f.counterVariable = f.id + QStringLiteral("_Var");
        for (size_t i = 0; i < 3; ++i)
            f.counterThresholds[i] = parts[qsizetype(i)];
    }
    // Read after --counter, so an explicit name replaces the derived one. Given without --counter,
    // it sets the name but does not switch the counter on.
    text("--counter-variable", f.counterVariable);
    // The option names come from the first four condition names in lower case; a name "Strength"
    // would give "--condition-strength". The list must hold at least four names.
    const QStringList conditions = itemConditionNames();
    for (size_t i = 0; i < 4; ++i)
        if (options.value(QStringLiteral("--condition-") + conditions[qsizetype(i)].toLower(), &value))
            f.conditions[i] = value;
    const QStringList bonuses = itemBonusNames();
    // Any of the eight bonus options switches the equip bonus on, and each one fills the slot at
    // its own index.
    for (size_t i = 0; i < 8; ++i) {
        if (options.value(QStringLiteral("--bonus-") + bonuses[qsizetype(i)].toLower(), &value)) {
            f.equipBonus = true;
            f.bonuses[i] = value;
        }
    }
    // --text1 to --text3 map to slots 0 to 2; each given text switches its box on, and those boxes
    // count toward the limit checked below.
    for (size_t i = 0; i < 3; ++i) {
        if (options.value(QStringLiteral("--text%1").arg(i + 1), &value)) {
            f.texts[i] = true;
            f.textValues[i] = value;
        }
    }
    // Checked only after every option has been read. When the parser reports an error, its message
    // is shown in place of the generic one.
    if (!options.positional().isEmpty() || !options.error().isEmpty())
        return usageError(io, command,
                          options.error().isEmpty() ? QStringLiteral("takes options only") : options.error());
    // Counts the switched-on effect and text boxes, including those from the category presets,
    // against the generator's limit.
    if (effectBoxesOn(f) > MaxEffectBoxes)
        return usageError(io, command,
                          QStringLiteral("at most four of life, mana, strength, dexterity, speed and the three texts"));
    // A non-empty result names a problem in the field values; it is reported as a plain error with
    // exit code 1 rather than as a usage error.
    const QString problem = prepareItemFields(f);
    if (!problem.isEmpty()) {
        io.err << "mervalind-cli " << command << ": " << problem << '\n';
        return 1;
    }
    print(CreateItem(f, AppIdentity{}), io);
    return 0;
}

const char* const animalUsage =
    "--species <name or number> [--mode prototype|instance] [--subtype N] [--proto NAME] [--name NAME] "
    "[--level N] [--strength S] [--count N] [--scale X.Y] [--difficulty] [--no-random] [--seed N] [--new-visual]";

// The species is required and is picked by name or index, the same way as the item category.
int generateAnimal(const QStringList& args, Io& io)
{
    const QString command = QStringLiteral("generate animal");
    Options options(args);
    QString value;
    if (!options.value(QStringLiteral("--species"), &value))
        return usageError(
            io, command,
            QStringLiteral("needs --species (one of: %1)").arg(animalSpeciesNames().join(QStringLiteral(", "))));
    int species = 0;
    if (!pick(animalSpeciesNames(), value, &species))
        return usageError(io, command, QStringLiteral("unknown species \"%1\"").arg(value));

    AnimalFields f;
    // Flags are read before the species is chosen so the species choice sees them already in
    // place.
    f.difficulty = options.flag(QStringLiteral("--difficulty"));
    f.random = !options.flag(QStringLiteral("--no-random"));
    f.newVisual = options.flag(QStringLiteral("--new-visual"));
    // Without --seed the source is default-constructed. toUInt rejects anything outside 0 to
    // 4294967295, so "4294967296" is a usage error.
    std::unique_ptr<RandomSource> random = std::make_unique<SeededRandom>();
    if (options.value(QStringLiteral("--seed"), &value)) {
        bool ok = false;
        const uint seed = value.toUInt(&ok);
        if (!ok)
            return usageError(io, command, QStringLiteral("--seed takes a whole number from 0 to 4294967295"));
        random = std::make_unique<SeededRandom>(seed);
    }
    // Set before chooseAnimalSpecies because that call works out the "Now" strength level from
    // this value.
    if (options.value(QStringLiteral("--strength"), &value))
        f.strength = value;
    // The species as the page chooses it: its name in "Proto" and "Name", then "Now" for the strength level.
    chooseAnimalSpecies(f, species, *random);
    // Accepts "prototype" or "instance" by text, or "0" or "1" by index; without --mode, f.mode
    // keeps its default.
    if (options.value(QStringLiteral("--mode"), &value) && !pick({"prototype", "instance"}, value, &f.mode))
        return usageError(io, command, QStringLiteral("--mode takes prototype or instance"));
    // The range depends on the chosen species: a species with three subtypes accepts 0 to 2, and
    // the message then reads "0 to 2".
    if (options.value(QStringLiteral("--subtype"), &value)) {
        bool ok = false;
        f.subtype = value.toInt(&ok);
        if (!ok || f.subtype < 0 || f.subtype >= animalSubtypes(species).size())
            return usageError(io, command,
                              QStringLiteral("--subtype takes 0 to %1 for %2 (%3)")
                                  .arg(animalSubtypes(species).size() - 1)
                                  .arg(animalSpeciesNames()[species], animalSubtypes(species).join(", ")));
    }
    // --proto and --name come after the species choice, so they replace the names that
    // chooseAnimalSpecies wrote.
    if (options.value(QStringLiteral("--proto"), &value))
        f.proto = value;
    if (options.value(QStringLiteral("--name"), &value))
        f.name = value;
    // A level of its own: the generated values stay, the level is the one given.
    if (options.value(QStringLiteral("--level"), &value)) {
        f.level = value;
        // Turning autogenerate off keeps the values generated so far while the given level is the
        // one written.
        f.autogenerate = false;
    }
    if (options.value(QStringLiteral("--count"), &value)) {
        bool ok = false;
        f.count = value.toInt(&ok);
        // A count outside 1 to 26, or one that is not a whole number, is a usage error.
        if (!ok || f.count < 1 || f.count > 26)
            return usageError(io, command, QStringLiteral("--count takes 1 to 26"));
    }
    if (options.value(QStringLiteral("--scale"), &value)) {
        f.includeScale = true;
        // The text is looked up verbatim in animalScales(), and f.scale holds its index; a text in
        // a form the list does not hold gives -1 and is rejected.
        f.scale = int(animalScales().indexOf(value));
        if (f.scale < 0)
            return usageError(io, command, QStringLiteral("--scale takes 0.1 to 5.0 in steps of 0.1"));
    }
    if (!options.positional().isEmpty() || !options.error().isEmpty())
        return usageError(io, command,
                          options.error().isEmpty() ? QStringLiteral("takes options only") : options.error());
    const QString problem = prepareAnimalFields(f);
    if (!problem.isEmpty()) {
        io.err << "mervalind-cli " << command << ": " << problem << '\n';
        return 1;
    }
    // The same random source that chose the species also drives the series, so one --seed fixes
    // both.
    print(CreateAnimalSeries(f, *random, AppIdentity{}), io);
    return 0;
}

}  // namespace

// The table the command dispatcher reads: name, usage text, description and handler for each
// command.
std::vector<Command> generateCommands()
{
    return {
        {QStringLiteral("generate item"), QLatin1String(itemUsage),
         QStringLiteral("prints the script of an item, as the Item page writes it"), generateItem},
        {QStringLiteral("generate animal"), QLatin1String(animalUsage),
         QStringLiteral("prints a monster prototype, an instance or a series, as the Animal page writes them; "
                        "--level keeps the generated values and writes that level"),
         generateAnimal},
    };
}

}  // namespace Cli
