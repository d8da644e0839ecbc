// Texts and names of the choice of language: the menu "语言 / Language",
// where the choice is kept in config.ini, and what the operator is told.
// Same style as res/Strings.h.
#pragma once

#include "res/Strings.h"

namespace Str {
// The menu and its two items are the same in every language, so that an
// operator who cannot read the language shown can still find their own.
inline constexpr char kLanguageMenu[] = PELMORA_NAME("语言 / Language");
inline constexpr char kLanguageChinese[] = PELMORA_NAME("中文");
inline constexpr char kLanguageEnglish[] = PELMORA_NAME("English");

// config.ini: section "界面", key "语言", value "zh" or "en" (as --lang takes them).
inline constexpr char kLanguageSection[] = PELMORA_NAME("界面");
inline constexpr char kLanguageKey[] = PELMORA_NAME("语言");

// The choice could not be kept (%1: why); it holds for this run.
inline constexpr char kLanguageNotSaved[] =
    QT_TRANSLATE_NOOP("Pelmora", "界面语言已切换，但不能保存到 config.ini：%1\n下次启动时仍按原来的设置选择语言。");

// Channel k where there is little room: a channel's default name (config.ini's
// "名称" as first written, the same as its section) above its slider and
// over its record list column, and a line of the settings dialog's channel
// list (%1: the channel's number).
inline constexpr NotedText kDefaultChannelName =
    QT_TRANSLATE_NOOP3("Pelmora", "通道%1", "a channel, where there is little room");

// The whole of it, as the settings dialog's list line's tooltip and
// accessible text (%1: the channel's number).
inline constexpr char kSettingsChannel[] = QT_TRANSLATE_NOOP("Pelmora", "通道%1");
}  // namespace Str
