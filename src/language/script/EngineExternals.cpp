/*
 * Holds engine function declarations as script source: each line gives one function's return type,
 * name and typed, named parameters, then an empty body "{}" and a ";". The text starts with a line
 * break, because the raw string begins right after its opening delimiter; the lexer treats that
 * break as a blank.
 */
#include "language/script/EngineExternals.h"

namespace Script {

// The function-local static is built once, on the first call, and C++ makes that initialization
// thread-safe. QByteArrayLiteral lets Qt keep the bytes in static storage rather than build them
// at run time.
const QByteArray& engineExternalsText()
{
    // Each line: the engine function as the scripts call it. Kept in the script language so the one parser
    // reads both this table and an externals file.
    static const QByteArray text = QByteArrayLiteral(R"(
func int PrintScreen(var string msg, var int posX, var int posY, var string font, var int timeSec) {};
func void AI_PrintScreen(var string msg, var int posX, var int posY, var string font, var int timeSec) {};
func void Info_AddChoice(var int info, var string text, var func choice) {};
func void Info_ClearChoices(var int info) {};
func int InfoManager_HasFinished() {};
func void AI_ProcessInfos(var C_NPC npc) {};
func int Npc_GetTalentSkill(var C_NPC npc, var int talent) {};
func void Npc_SetTalentSkill(var C_NPC npc, var int talent, var int value) {};
func int Npc_GetActiveSpellIsScroll(var C_NPC npc) {};
func int Npc_IsInPlayersRoom(var C_NPC npc) {};
func int Npc_IsDrawingWeapon(var C_NPC npc) {};
func int Npc_IsDrawingSpell(var C_NPC npc) {};
func int Npc_GetPortalGuild(var C_NPC npc) {};
func int Npc_GetHeightToItem(var C_NPC npc, var C_ITEM item) {};
func C_NPC Npc_GetLookAtTarget(var C_NPC npc) {};
func void Npc_ClearInventory(var C_NPC npc) {};
func void Npc_PlayAni(var C_NPC npc, var string animation) {};
func void Npc_StopAni(var C_NPC npc, var string animation) {};
func void Mdl_SetVisual(var C_NPC npc, var string visual) {};
func void Mdl_SetVisualBody(var C_NPC npc, var string body, var int bodyTexture, var int bodyColour, var string head, var int headTexture, var int teethTexture, var int armor) {};
func void Mdl_ApplyOverlayMdsTimed(var C_NPC npc, var string overlay, var int ticks) {};
func void Wld_PlayEffect(var string effect, var int origin, var int target, var int level, var int damage, var int damageType, var int isProjectile) {};
func void Wld_StopEffect(var string effect) {};
func void Wld_SpawnNpcRange(var C_NPC npc, var int instance, var int count, var float lifeTime) {};
func void Wld_SetTime(var int hour, var int minute) {};
func int Wld_IsRaining() {};
func void Wld_InsertObject(var string visual, var string spawnPoint) {};
func void Wld_SendTrigger(var string vobName) {};
func void Wld_SendUntrigger(var string vobName) {};
func string FloatToString(var float value) {};
func void AI_AlignToFP(var C_NPC npc) {};
func void AI_WaitMS(var C_NPC npc, var int milliseconds) {};
func void AI_StopFX(var C_NPC npc, var string effect) {};
)");
    // Returns a reference to the static, valid for the program's whole lifetime, so callers read
    // the table without copying it.
    return text;
}

}  // namespace Script
