// Texts of the board connection: the "串口" menu, its dialog and its messages.
#pragma once

#include <QtGlobal>  // QT_TRANSLATE_NOOP

namespace Str {
// Menu "串口".
inline constexpr char kPortMenu[] = QT_TRANSLATE_NOOP("Pelmora", "串口");
// The Chinese source text is also the key by which Qt looks up a translation in the context
// "Pelmora", so rewording it here leaves the old translation unmatched until the translation file
// follows.
inline constexpr char kPortOther[] = QT_TRANSLATE_NOOP("Pelmora", "其他端口…");
inline constexpr char kPortDisconnect[] = QT_TRANSLATE_NOOP("Pelmora", "断开");
inline constexpr char kPortWaiting[] = QT_TRANSLATE_NOOP("Pelmora", "%1（已断开，等待重新连接）");
inline constexpr char kPortNoDevices[] = QT_TRANSLATE_NOOP("Pelmora", "（没有找到串口设备）");

// Dialog "其他端口".
inline constexpr char kPortDialogTitle[] = QT_TRANSLATE_NOOP("Pelmora", "其他端口");
inline constexpr char kPortPathLabel[] = QT_TRANSLATE_NOOP("Pelmora", "设备路径(&D)：");
inline constexpr char kPortPathName[] = QT_TRANSLATE_NOOP("Pelmora", "设备路径");
inline constexpr char kPortPathHint[] = QT_TRANSLATE_NOOP("Pelmora", "例如 /dev/ttyUSB0、/dev/ttyACM0、COM1，或虚拟舵机板的链接。");

// Messages.
inline constexpr char kPortOpenFailed[] = QT_TRANSLATE_NOOP("Pelmora", "不能打开串口 %1：%2");
// Starts with a line break because it is added after another message, as kPortDialoutHint is.
inline constexpr char kPortKeptOld[] = QT_TRANSLATE_NOOP("Pelmora", "\n仍使用原来的串口 %1。");
inline constexpr char kPortDialoutHint[] =
    QT_TRANSLATE_NOOP("Pelmora", "\n当前用户没有使用串口设备的权限：请把用户加入 dialout 组（sudo adduser $USER dialout），然后重新登录。");
inline constexpr char kPortSaveFailed[] = QT_TRANSLATE_NOOP("Pelmora", "已连接串口 %1，但不能保存到 config.ini：%2\n下次启动时仍使用原来的串口。");
// Worded as a reason without a full stop, so that it fits the %2 of kPortSaveFailed.
inline constexpr char kPortNotStored[] = QT_TRANSLATE_NOOP("Pelmora", "写入后读不到新的设置（请检查 config.ini 及其所在文件夹的权限，以及设备路径能否用 GBK 表示）");
inline constexpr char kPortWillReconnect[] = QT_TRANSLATE_NOOP("Pelmora", "请检查连接；设备重新出现后程序会自动重新连接。");
// A number such as /dev/pts/3 may later belong to another program's terminal, so reopening the
// same path could reach the wrong one.
inline constexpr char kPortNoReconnect[] =
    QT_TRANSLATE_NOOP("Pelmora", "这是一个伪终端，它的编号会被其他程序重新使用，所以不会自动重新连接；请在“串口”菜单中重新选择。");
// At start, the port remembered from the menu is not there (%1: the device, %2: why).
inline constexpr char kPortAbsentAtStart[] =
    QT_TRANSLATE_NOOP("Pelmora", "上次在“串口”菜单中选择的串口 %1 现在打不开（%2），程序照常启动，没有连接舵机板。");
inline constexpr char kPortReconnected[] = QT_TRANSLATE_NOOP("Pelmora", "串口已重新连接：%1");
// The text stops at a comma, so %2 has to finish the sentence; kPortWillReconnect and
// kPortNoReconnect are worded to fit and bring their own full stop.
inline constexpr char kPortHungUp[] = QT_TRANSLATE_NOOP("Pelmora", "%1：线路已挂断（设备被拔出或对端已关闭），%2");
inline constexpr char kPortCongested[] =
    QT_TRANSLATE_NOOP("Pelmora", "舵机板跟不上：它没有及时接收串口数据。等待发送的指令有上限，来不及发送的被丢弃"
    "（滑竿只保留每个通道最新的位置），丢弃的通道稍后会重新发送。程序继续运行。");
}  // namespace Str
