// The string table: every text the operator sees, and the names stored in
// config.ini and the sequence database. Sources are UTF-8; GBK bytes are made
// at the file boundaries (see app/Gbk.h).
#pragma once

#include <QString>

namespace Str {
inline QString T(const char* utf8) { return QString::fromUtf8(utf8); }

// Window and About box.
inline constexpr char kTitleSuffix[] = "   ---Marovane--Quintarel";
inline constexpr char kAboutTitle[] = "关于 Quintarel";
inline constexpr char kAboutNote[] = "说明：进行了修正，但还是问题多多！";
inline constexpr char kAboutLine1[] = "Quintarel 1.0 版 —— Marovane 工作室编写";
inline constexpr char kAboutLine2[] = "联系：请在项目的问题列表中留言";
inline constexpr char kAboutLine3[] = "版权所有 (C) 2026 Marovane";
inline constexpr char kMessageTitle[] = "Pelmora";

// Transfers between controls and values.
inline constexpr char kEnterInteger[] = "请键入一个整数。";
inline constexpr char kIntegerRange[] = "“请填入一个在%1和%2之间的整数。”";

// Serial link.
inline constexpr char kCannotOpenPort[] = "不能打开com1口,程序将退出!";
inline constexpr char kPortLost[] = "串口连接已断开，指令暂时不会发送到舵机板！";

// Live control.
inline constexpr char kEnableSliders[] = "启用滑竿";
inline constexpr char kLockSliders[] = "锁定滑竿";
inline constexpr char kTimeSetRange[] = "时间设定为5到5000之间!";

// Channel settings.
inline constexpr char kChannelSection[] = "通道%1";  // "通道%d"
inline constexpr char kKeyName[] = "名称";
inline constexpr char kKeyMinLimit[] = "最小极限";
inline constexpr char kKeyMaxLimit[] = "最大极限";
inline constexpr char kKeyCentre[] = "中位";
inline constexpr char kSerialSection[] = "串口";
inline constexpr char kSerialPortKey[] = "端口";
inline constexpr char kSettingsTitle[] = "通道设置";
inline constexpr char kModified[] = "修改成功!";
inline constexpr char kModifyFailed[] = "修改失败：无法写入 config.ini（%1）。设置没有保存！";
inline constexpr char kApplySettings[] = "是否更新设置？更新，则所有电机将复位！否则到下次启动或设置时生效！";

// Record list and sequence files.
inline constexpr char kColumnNumber[] = "序号";
inline constexpr char kColumnTime[] = "时间";
inline constexpr char kIntervalRange[] = "时间间隔在120到5000之间!";
inline constexpr char kSelectRecord[] = "请选择一条记录！";
inline constexpr char kConfirmDelete[] = "确定删除?";
inline constexpr char kNoDatabase[] = "没有打开的动作文件，请先新建或载入一个文件！";
inline constexpr char kMdbFilter[] = "Access文件(*.mdb)|*.mdb||";
inline constexpr char kSaveAsFailed[] = "另存失败：%1";
inline constexpr char kCommandFailed[] = "命令失败。";
inline constexpr char kInternalError[] = "内部应用程序出错。";

// Playback.
inline constexpr char kAutoPlay[] = "自动播放";
inline constexpr char kStop[] = "停止";
inline constexpr char kSelectStart[] = "请选择开始记录！";

// Export.
inline constexpr char kExportWarning[] = "此过程可能会花几分钟时间，根据数据量不同而不同，生成过程中程序可能会失去响应，请耐心等待！";
inline constexpr char kExportDone[] = "生成文件成功！";
inline constexpr char kExportFailed[] = "生成文件失败：%1（%2）。原有的文件保持不变。";

// Media.
inline constexpr char kPlay[] = "播放";
inline constexpr char kPause[] = "暂停";
inline constexpr char kNoMedia[] = "当前没有媒体文件被打开！";
inline constexpr char kMediaFilter[] = "支持的文件(*.mp3;*.avi)|*.mp3;*.avi|所有文件(*.*)|*.*|";
inline constexpr char kZeroMs[] = "0 ms";
}  // namespace Str
