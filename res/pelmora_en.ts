<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Pelmora</name>
    <message>
        <source>关于 Quintarel</source>
        <translation>About Quintarel</translation>
    </message>
    <message>
        <source>说明：进行了修正，但还是问题多多！</source>
        <translation>Note: corrected, but still plenty of problems!</translation>
    </message>
    <message>
        <source>Quintarel 1.0 版 —— Marovane 工作室编写</source>
        <translation>Quintarel 1.0, written by Marovane Studio</translation>
    </message>
    <message>
        <source>联系：请在项目的问题列表中留言</source>
        <translation>Contact: post in the project&apos;s issue list</translation>
    </message>
    <message>
        <source>版权所有 (C) 2026 Marovane</source>
        <translation>Copyright (C) 2026 Marovane</translation>
    </message>
    <message>
        <source>Pelmora</source>
        <translation>Pelmora</translation>
    </message>
    <message>
        <source>请键入一个整数。</source>
        <translation>Please enter an integer.</translation>
    </message>
    <message>
        <source>“请填入一个在%1和%2之间的整数。”</source>
        <translation>“Please enter an integer between %1 and %2.”</translation>
    </message>
    <message>
        <source>不能打开com1口,程序将退出!</source>
        <translation>Cannot open port com1; the program will exit!</translation>
    </message>
    <message>
        <source>串口连接已断开，指令暂时不会发送到舵机板！</source>
        <translation>The serial connection is lost; for now no commands reach the servo board!</translation>
    </message>
    <message>
        <source>启用滑竿</source>
        <translation>Enable sliders</translation>
    </message>
    <message>
        <source>锁定滑竿</source>
        <translation>Lock sliders</translation>
    </message>
    <message>
        <source>时间设定为5到5000之间!</source>
        <translation>The time setting must be between 5 and 5000!</translation>
    </message>
    <message>
        <source>通道设置</source>
        <translation>Channel settings</translation>
    </message>
    <message>
        <source>修改成功!</source>
        <translation>Settings saved!</translation>
    </message>
    <message>
        <source>修改失败：无法写入 config.ini（%1）。设置没有保存！</source>
        <translation>Saving failed: config.ini cannot be written (%1). The settings were not saved!</translation>
    </message>
    <message>
        <source>是否更新设置？更新，则所有电机将复位！否则到下次启动或设置时生效！</source>
        <translation>Apply the settings now? If so, every servo is reset! Otherwise they take effect at the next start or settings change!</translation>
    </message>
    <message>
        <source>序号</source>
        <translation>No.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>时间间隔在120到5000之间!</source>
        <translation>The interval must be between 120 and 5000!</translation>
    </message>
    <message>
        <source>请选择一条记录！</source>
        <translation>Please select a record!</translation>
    </message>
    <message>
        <source>确定删除?</source>
        <translation>Delete it?</translation>
    </message>
    <message>
        <source>没有打开的动作文件，请先新建或载入一个文件！</source>
        <translation>No motion file is open; please make a new one or load one first!</translation>
    </message>
    <message>
        <source>Access文件(*.mdb)|*.mdb||</source>
        <translation>Access files(*.mdb)|*.mdb||</translation>
    </message>
    <message>
        <source>另存失败：%1</source>
        <translation>Save as failed: %1</translation>
    </message>
    <message>
        <source>这个序列是和歌曲“%1”一起做的。现在打开这首歌曲吗？</source>
        <translation>This sequence was made with the song “%1”. Open the song now?</translation>
    </message>
    <message>
        <source>命令失败。</source>
        <translation>Command failed.</translation>
    </message>
    <message>
        <source>内部应用程序出错。</source>
        <translation>Internal application error.</translation>
    </message>
    <message>
        <source>自动播放</source>
        <translation>Auto play</translation>
    </message>
    <message>
        <source>停止</source>
        <translation>Stop</translation>
    </message>
    <message>
        <source>请选择开始记录！</source>
        <translation>Please select the record to start from!</translation>
    </message>
    <message>
        <source>此过程可能会花几分钟时间，根据数据量不同而不同，生成过程中程序可能会失去响应，请耐心等待！</source>
        <translation>This may take a few minutes, depending on the amount of data, and the program may not respond while it generates the files. Please be patient!</translation>
    </message>
    <message>
        <source>生成文件成功！</source>
        <translation>The files were generated!</translation>
    </message>
    <message>
        <source>生成文件失败：%1（%2）。原有的文件保持不变。</source>
        <translation>Generating the files failed: %1 (%2). The files that were there are unchanged.</translation>
    </message>
    <message>
        <source>播放</source>
        <translation>Play</translation>
    </message>
    <message>
        <source>暂停</source>
        <translation>Pause</translation>
    </message>
    <message>
        <source>当前没有媒体文件被打开！</source>
        <translation>No media file is open!</translation>
    </message>
    <message>
        <source>支持的文件(*.mp3;*.avi)|*.mp3;*.avi|所有文件(*.*)|*.*|</source>
        <translation>Supported files(*.mp3;*.avi)|*.mp3;*.avi|All files(*.*)|*.*|</translation>
    </message>
    <message>
        <source>0 ms</source>
        <translation>0 ms</translation>
    </message>
    <message>
        <source>Pelmora 虚拟舵机板</source>
        <translation>Pelmora virtual board</translation>
    </message>
    <message>
        <source>%1路</source>
        <translation>ch%1</translation>
    </message>
    <message>
        <source>通道%1的位置</source>
        <translation>Channel %1 position</translation>
    </message>
    <message>
        <source>通道%1最近的速率码</source>
        <translation>Channel %1 last rate code</translation>
    </message>
    <message>
        <source>最近的速率码</source>
        <translation>Last rate code</translation>
    </message>
    <message>
        <source>无</source>
        <translation>none</translation>
    </message>
    <message>
        <source>打开数据文件(&amp;O)...</source>
        <translation>&amp;Open data file...</translation>
    </message>
    <message>
        <source>只播放一次(&amp;N)</source>
        <translation>Play o&amp;nce</translation>
    </message>
    <message>
        <source>停止播放(&amp;S)</source>
        <translation>&amp;Stop playing</translation>
    </message>
    <message>
        <source>清空记录(&amp;C)</source>
        <translation>&amp;Clear log</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>退出(&amp;Q)</source>
        <translation>&amp;Quit</translation>
    </message>
    <message>
        <source>舵机板的线路</source>
        <translation>Board line</translation>
    </message>
    <message>
        <source>消息记录</source>
        <translation>Message log</translation>
    </message>
    <message>
        <source>舵机板数据文件 (*.bin)|*.bin|所有文件 (*.*)|*.*||</source>
        <translation>Board data (*.bin)|*.bin|All files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>%1 波特</source>
        <translation>%1 baud</translation>
    </message>
    <message>
        <source>不模拟线路速率</source>
        <translation>line rate off</translation>
    </message>
    <message>
        <source>无法打开（%1）</source>
        <translation>cannot open it (%1)</translation>
    </message>
    <message>
        <source>读取出错（%1）</source>
        <translation>error while reading (%1)</translation>
    </message>
    <message>
        <source>不是普通文件，而是%1</source>
        <translation>not a regular file but %1</translation>
    </message>
    <message>
        <source>一个文件夹</source>
        <translation>a folder</translation>
    </message>
    <message>
        <source>一个管道</source>
        <translation>a pipe</translation>
    </message>
    <message>
        <source>一个设备</source>
        <translation>a device</translation>
    </message>
    <message>
        <source>一个套接字</source>
        <translation>a socket</translation>
    </message>
    <message>
        <source>一个特殊文件</source>
        <translation>a special file</translation>
    </message>
    <message>
        <source>文件太大（%1 字节，最多读取 %2 字节）</source>
        <translation>the file is too large (%1 bytes; at most %2 bytes are read)</translation>
    </message>
    <message>
        <source>原有内容无法读取：%1；为免丢失，没有写入</source>
        <translation>what it holds cannot be read: %1; so that nothing is lost, nothing was written</translation>
    </message>
    <message>
        <source>文件是空的</source>
        <translation>the file is empty</translation>
    </message>
    <message>
        <source>文件是 UTF-16 编码的，程序只读 GBK 编码的文本</source>
        <translation>the file is UTF-16 text; the program reads only GBK text</translation>
    </message>
    <message>
        <source>文件是 UTF-8 编码的，程序只读 GBK 编码的文本</source>
        <translation>the file is UTF-8 text; the program reads only GBK text</translation>
    </message>
    <message>
        <source>文件不是 GBK 编码的文本</source>
        <translation>the file is not GBK text</translation>
    </message>
    <message>
        <source>文件中没有“通道1”到“通道16”中的任何一节</source>
        <translation>the file has none of the sections “通道1” to “通道16”</translation>
    </message>
    <message>
        <source>配置文件 %1 无法使用：%2。

文件保持原样，没有改动。各通道暂时没有名称，范围为 0 到 0。
请改正该文件；或者把它删除或改名，程序下次启动时会生成缺省的配置文件。</source>
        <translation>The configuration file %1 cannot be used: %2.

The file was left as it is. For now the channels have no names and the range 0 to 0.
Please correct the file, or delete or rename it: at its next start the program makes a default configuration file.</translation>
    </message>
    <message>
        <source>插入</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>复制行</source>
        <translation>Copy row</translation>
    </message>
    <message>
        <source>粘贴行</source>
        <translation>Paste rows</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Move up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Move down</translation>
    </message>
    <message>
        <source>撤销</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>重做</source>
        <translation>Redo</translation>
    </message>
    <message>
        <source>剪贴板中没有文字。</source>
        <translation>The clipboard holds no text.</translation>
    </message>
    <message>
        <source>第%1行有%2个数值，应为17个。</source>
        <translation>Line %1 has %2 values instead of 17.</translation>
    </message>
    <message>
        <source>第%1行的%2“%3”不是整数。</source>
        <translation>In line %1, the %2 “%3” is not an integer.</translation>
    </message>
    <message>
        <source>第%1行的%2为%3，不在%4到%5之间。</source>
        <translation>In line %1, the %2 is %3, not between %4 and %5.</translation>
    </message>
    <message>
        <source>通道%1</source>
        <translation>Channel %1</translation>
    </message>
    <message>
        <source>第%1行有舵机板做不到的动作（速率超过400，没有速率码，舵机跟不上这一步的时间）：</source>
        <translation>Line %1 has moves the board cannot make (a rate above 400 has no rate code: the servo cannot keep to this step&apos;s time):</translation>
    </message>
    <message>
        <source>%1：从%2到%3，速率%4</source>
        <translation>%1: from %2 to %3, rate %4</translation>
    </message>
    <message>
        <source>让它们都不超过400的最短步进时间：%1 ms（现在是%2 ms）。</source>
        <translation>The shortest step time that keeps them all within 400: %1 ms (now %2 ms).</translation>
    </message>
    <message>
        <source>通道%1（%2）</source>
        <translation>Channel %1 (%2)</translation>
    </message>
    <message>
        <source>与上一行不同</source>
        <translation>differs from the line before</translation>
    </message>
    <message>
        <source>速率%1，超过400</source>
        <translation>rate %1, above 400</translation>
    </message>
    <message>
        <source>推荐角度差值，第%1档速度</source>
        <translation>Recommended angle difference, speed class %1</translation>
    </message>
    <message>
        <source>媒体时间</source>
        <translation>Media time</translation>
    </message>
    <message>
        <source>媒体文件</source>
        <translation>Media file</translation>
    </message>
    <message>
        <source>“%1”是旧版 Access 动作文件，已转换为新格式并打开，共 %2 条记录。原文件保留为“%3”。</source>
        <translation>“%1” is a legacy Access motion file; it was converted to the new format and opened, %2 records. The original is kept as “%3”.</translation>
    </message>
    <message>
        <source>无法转换“%1”：%2文件没有改动。</source>
        <translation>Cannot convert “%1”: %2 The file was not changed.</translation>
    </message>
    <message>
        <source>这不是旧版 Access 文件。</source>
        <translation>This is not a legacy Access file.</translation>
    </message>
    <message>
        <source>这是本程序不认识的 Access 文件版本（%1）。</source>
        <translation>This program does not know this version of Access file (%1).</translation>
    </message>
    <message>
        <source>这是加密的 Access 文件。</source>
        <translation>This is an encrypted Access file.</translation>
    </message>
    <message>
        <source>文件已损坏（%1）。</source>
        <translation>The file is damaged (%1).</translation>
    </message>
    <message>
        <source>文件长度不是整页</source>
        <translation>its length is not a whole number of pages</translation>
    </message>
    <message>
        <source>读不出文件头</source>
        <translation>its header cannot be read</translation>
    </message>
    <message>
        <source>读不出表目录</source>
        <translation>its table catalogue cannot be read</translation>
    </message>
    <message>
        <source>读不出“DataTable”的定义</source>
        <translation>the definition of “DataTable” cannot be read</translation>
    </message>
    <message>
        <source>读取时出错</source>
        <translation>an error while reading</translation>
    </message>
    <message>
        <source>读取 %1 秒仍未结束</source>
        <translation>reading had not ended after %1 seconds</translation>
    </message>
    <message>
        <source>应有 %1 条记录，只读出 %2 条</source>
        <translation>%1 records expected, only %2 read</translation>
    </message>
    <message>
        <source>文件中没有“DataTable”表。</source>
        <translation>The file has no table “DataTable”.</translation>
    </message>
    <message>
        <source>“DataTable”缺少“%1”列。</source>
        <translation>“DataTable” has no column “%1”.</translation>
    </message>
    <message>
        <source>“DataTable”的“%1”列不是整数列。</source>
        <translation>The column “%1” of “DataTable” is not an integer column.</translation>
    </message>
    <message>
        <source>第%1行“%2”列的值是%3，不是%4到%5之间的整数。</source>
        <translation>Line %1, column “%2” holds %3, not an integer between %4 and %5.</translation>
    </message>
    <message>
        <source>读不出文件（%1）。</source>
        <translation>The file cannot be read (%1).</translation>
    </message>
    <message>
        <source>不能在文件所在的文件夹中写入（%1）。</source>
        <translation>The file&apos;s folder cannot be written (%1).</translation>
    </message>
    <message>
        <source>用法：pelmora --import 旧文件.mdb 新文件.mdb</source>
        <translation>Usage: pelmora --import OLD.mdb NEW.mdb</translation>
    </message>
    <message>
        <source>已转换“%1”→“%2”，共 %3 条记录。</source>
        <translation>Converted “%1” → “%2”, %3 records.</translation>
    </message>
    <message>
        <source>“%1”已经存在，不会覆盖。</source>
        <translation>“%1” exists already and is not overwritten.</translation>
    </message>
    <message>
        <source>“%1”：%2</source>
        <translation>“%1”: %2</translation>
    </message>
    <message>
        <source>无法写入“%1”（%2）。</source>
        <translation>“%1” cannot be written (%2).</translation>
    </message>
    <message>
        <source>界面语言已切换，但不能保存到 config.ini：%1
下次启动时仍按原来的设置选择语言。</source>
        <translation>The language was switched, but the choice cannot be kept in config.ini: %1
The next start chooses the language as before.</translation>
    </message>
    <message>
        <source>串口</source>
        <translation>Serial port</translation>
    </message>
    <message>
        <source>其他端口…</source>
        <translation>Other port…</translation>
    </message>
    <message>
        <source>断开</source>
        <translation>Disconnect</translation>
    </message>
    <message>
        <source>%1（已断开，等待重新连接）</source>
        <translation>%1 (lost, waiting to reconnect)</translation>
    </message>
    <message>
        <source>（没有找到串口设备）</source>
        <translation>(no serial devices found)</translation>
    </message>
    <message>
        <source>其他端口</source>
        <translation>Other port</translation>
    </message>
    <message>
        <source>设备路径(&amp;D)：</source>
        <translation>&amp;Device path:</translation>
    </message>
    <message>
        <source>设备路径</source>
        <translation>Device path</translation>
    </message>
    <message>
        <source>例如 /dev/ttyUSB0、/dev/ttyACM0、COM1，或虚拟舵机板的链接。</source>
        <translation>For example /dev/ttyUSB0, /dev/ttyACM0, COM1, or the virtual board&apos;s link.</translation>
    </message>
    <message>
        <source>不能打开串口 %1：%2</source>
        <translation>Cannot open the serial port %1: %2</translation>
    </message>
    <message>
        <source>
仍使用原来的串口 %1。</source>
        <translation>
The serial port %1 stays in use.</translation>
    </message>
    <message>
        <source>
当前用户没有使用串口设备的权限：请把用户加入 dialout 组（sudo adduser $USER dialout），然后重新登录。</source>
        <translation>
This user may not use serial devices: add the user to the group dialout (sudo adduser $USER dialout), then log in again.</translation>
    </message>
    <message>
        <source>已连接串口 %1，但不能保存到 config.ini：%2
下次启动时仍使用原来的串口。</source>
        <translation>Connected to the serial port %1, but it cannot be kept in config.ini: %2
The next start uses the port it used before.</translation>
    </message>
    <message>
        <source>写入后读不到新的设置（请检查 config.ini 及其所在文件夹的权限，以及设备路径能否用 GBK 表示）</source>
        <translation>the new setting is not there when read back (check the permissions of config.ini and of its folder, and whether the device path can be written in GBK)</translation>
    </message>
    <message>
        <source>请检查连接；设备重新出现后程序会自动重新连接。</source>
        <translation> Please check the connection; the program reconnects by itself when the device is back.</translation>
    </message>
    <message>
        <source>这是一个伪终端，它的编号会被其他程序重新使用，所以不会自动重新连接；请在“串口”菜单中重新选择。</source>
        <translation> This is a pseudo-terminal, whose number other programs take again, so it is not reconnected by itself; please choose it again in the menu “Serial port”.</translation>
    </message>
    <message>
        <source>串口已重新连接：%1</source>
        <translation>Serial port reconnected: %1</translation>
    </message>
    <message>
        <source>%1：线路已挂断（设备被拔出或对端已关闭），%2</source>
        <translation>%1: the line hung up (the device was unplugged or the other end closed), %2</translation>
    </message>
    <message>
        <source>舵机板跟不上：它没有及时接收串口数据。等待发送的指令有上限，来不及发送的被丢弃（滑竿只保留每个通道最新的位置），丢弃的通道稍后会重新发送。程序继续运行。</source>
        <translation>The servo board cannot keep up: it did not take the serial data in time. The commands waiting to be sent are limited, and those that could not be sent were dropped (the sliders keep only the latest position of each channel); the dropped channels are sent again later. The program goes on.</translation>
    </message>
    <message>
        <source>不能打开动作文件 %1：第%2行“%3”列的值是%4，不是%5到%6之间的整数。文件没有打开，当前的动作文件保持不变。</source>
        <translation>Cannot open the motion file %1: line %2, column “%3” holds %4, not an integer between %5 and %6. The file was not opened; the motion file open now stays as it is.</translation>
    </message>
    <message>
        <source>文字“%1”</source>
        <translation>the text “%1”</translation>
    </message>
    <message>
        <source>小数 %1</source>
        <translation>the decimal %1</translation>
    </message>
    <message>
        <source>二进制数据（%1字节）</source>
        <translation>binary data (%1 bytes)</translation>
    </message>
    <message>
        <source>空值</source>
        <translation>an empty value</translation>
    </message>
    <message>
        <source>不能播放媒体文件 %1：%2
播放器已停止，请打开另一个媒体文件。</source>
        <translation>Cannot play the media file %1: %2
The player has stopped; please open another media file.</translation>
    </message>
    <message>
        <source>文件不存在或不是普通文件</source>
        <translation>the file does not exist or is not a regular file</translation>
    </message>
    <message>
        <source>媒体服务报告了错误（代码 %1）</source>
        <translation>the media service reported an error (code %1)</translation>
    </message>
    <message>
        <source>通道1</source>
        <translation>Channel 1</translation>
    </message>
    <message>
        <source>通道2</source>
        <translation>Channel 2</translation>
    </message>
    <message>
        <source>通道3</source>
        <translation>Channel 3</translation>
    </message>
    <message>
        <source>通道4</source>
        <translation>Channel 4</translation>
    </message>
    <message>
        <source>通道5</source>
        <translation>Channel 5</translation>
    </message>
    <message>
        <source>通道6</source>
        <translation>Channel 6</translation>
    </message>
    <message>
        <source>通道7</source>
        <translation>Channel 7</translation>
    </message>
    <message>
        <source>通道8</source>
        <translation>Channel 8</translation>
    </message>
    <message>
        <source>通道9</source>
        <translation>Channel 9</translation>
    </message>
    <message>
        <source>通道10</source>
        <translation>Channel 10</translation>
    </message>
    <message>
        <source>通道11</source>
        <translation>Channel 11</translation>
    </message>
    <message>
        <source>通道12</source>
        <translation>Channel 12</translation>
    </message>
    <message>
        <source>通道13</source>
        <translation>Channel 13</translation>
    </message>
    <message>
        <source>通道14</source>
        <translation>Channel 14</translation>
    </message>
    <message>
        <source>通道15</source>
        <translation>Channel 15</translation>
    </message>
    <message>
        <source>通道16</source>
        <translation>Channel 16</translation>
    </message>
    <message>
        <source>16通道250分度加自动调速，有一点点干扰,希望能用.</source>
        <translation>16 channels, 250 steps, automatic speed control; a little interference, hopefully usable.</translation>
    </message>
    <message>
        <source>时间设定</source>
        <translation>Time setting</translation>
    </message>
    <message>
        <source>单路测试</source>
        <translation>Channel test</translation>
    </message>
    <message>
        <source>操作</source>
        <translation>Actions</translation>
    </message>
    <message>
        <source>通道控制</source>
        <translation>Channel control</translation>
    </message>
    <message>
        <source>推荐角度差值</source>
        <translation>Recommended angle differences</translation>
    </message>
    <message>
        <source>数据库</source>
        <translation>Database</translation>
    </message>
    <message>
        <source>时间:</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>时间设定 (ms)</source>
        <translation>Time setting (ms)</translation>
    </message>
    <message>
        <source>通道:</source>
        <translation>Ch:</translation>
    </message>
    <message>
        <source>单路测试 通道</source>
        <translation>Channel test: channel</translation>
    </message>
    <message>
        <source>指令:</source>
        <translation>Pos:</translation>
    </message>
    <message>
        <source>单路测试 指令</source>
        <translation>Channel test: position</translation>
    </message>
    <message>
        <source>速度</source>
        <translation>Speed</translation>
    </message>
    <message>
        <source>单路测试 速度</source>
        <translation>Channel test: speed</translation>
    </message>
    <message>
        <source>发送</source>
        <translation>Send</translation>
    </message>
    <message>
        <source>复位</source>
        <translation>Reset</translation>
    </message>
    <message>
        <source>添加</source>
        <translation>Add</translation>
    </message>
    <message>
        <source>修改</source>
        <translation>Modify</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>退出</source>
        <translation>Exit</translation>
    </message>
    <message>
        <source>间隔时间:</source>
        <translation>Interval:</translation>
    </message>
    <message>
        <source>间隔时间 (ms)</source>
        <translation>Interval (ms)</translation>
    </message>
    <message>
        <source>间隔时间</source>
        <translation>Interval</translation>
    </message>
    <message>
        <source>上一个</source>
        <translation>Previous</translation>
    </message>
    <message>
        <source>下一个</source>
        <translation>Next</translation>
    </message>
    <message>
        <source>新建</source>
        <translation>New</translation>
    </message>
    <message>
        <source>载入</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>另存为</source>
        <translation>Save as</translation>
    </message>
    <message>
        <source>生成文件</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>当前没有媒体文件被打开</source>
        <translation>No media file is open</translation>
    </message>
    <message>
        <source>媒体位置</source>
        <translation>Media position</translation>
    </message>
    <message>
        <source>打开</source>
        <translation>Open</translation>
    </message>
    <message>
        <source>时间：</source>
        <translation>Time:</translation>
    </message>
    <message>
        <source>跳到</source>
        <translation>Go to</translation>
    </message>
    <message>
        <source>跳到 (ms)</source>
        <translation>Go to (ms)</translation>
    </message>
    <message>
        <source>动作记录</source>
        <translation>Motion records</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>通道</source>
        <translation>Channel</translation>
    </message>
    <message>
        <source>通道名称:</source>
        <translation>Channel name:</translation>
    </message>
    <message>
        <source>通道名称</source>
        <translation>Channel name</translation>
    </message>
    <message>
        <source>最小极限:</source>
        <translation>Minimum:</translation>
    </message>
    <message>
        <source>最大极限:</source>
        <translation>Maximum:</translation>
    </message>
    <message>
        <source>中位:</source>
        <translation>Centre:</translation>
    </message>
    <message>
        <source>最小极限</source>
        <translation>Lower limit</translation>
    </message>
    <message>
        <source>最大极限</source>
        <translation>Upper limit</translation>
    </message>
    <message>
        <source>中位</source>
        <translation>Centre</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>文件</source>
        <translation>File</translation>
    </message>
    <message>
        <source>新建...</source>
        <translation>New...</translation>
    </message>
    <message>
        <source>载入...</source>
        <translation>Load...</translation>
    </message>
    <message>
        <source>另存...</source>
        <translation>Save as...</translation>
    </message>
    <message>
        <source>启用/锁定滑竿</source>
        <translation>Enable/lock sliders</translation>
    </message>
    <message>
        <source>设置...</source>
        <translation>Settings...</translation>
    </message>
    <message>
        <source>动作播放</source>
        <translation>Motion playback</translation>
    </message>
    <message>
        <source>自动播放/停止</source>
        <translation>Auto play/stop</translation>
    </message>
    <message>
        <source>媒体播放</source>
        <translation>Media</translation>
    </message>
    <message>
        <source>打开...</source>
        <translation>Open...</translation>
    </message>
    <message>
        <source>关于</source>
        <translation>About</translation>
    </message>
    <message>
        <source>通道%1</source>
        <comment>a channel, where there is little room</comment>
        <translation>Ch %1</translation>
    </message>
    <message>
        <source>时间线...</source>
        <translation>Timeline...</translation>
    </message>
    <message>
        <source>时间线</source>
        <translation>Timeline</translation>
    </message>
    <message>
        <source>缩小</source>
        <translation>Zoom out</translation>
    </message>
    <message>
        <source>放大</source>
        <translation>Zoom in</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>All</translation>
    </message>
    <message>
        <source>也可以按住 Ctrl 转动滚轮，或在时间线上按 + 和 -</source>
        <translation>Or turn the wheel with Ctrl held, or press + and - on the timeline</translation>
    </message>
    <message>
        <source>在播放头添加</source>
        <translation>Add at playhead</translation>
    </message>
    <message>
        <source>没有播放头：请先播放音乐，或在波形上单击选一个位置。</source>
        <translation>No playhead: play the music first, or click a place on the waveform.</translation>
    </message>
    <message>
        <source>播放头在开头，放不下新的一行。</source>
        <translation>The playhead is at the start: a new line does not fit there.</translation>
    </message>
    <message>
        <source>不能在 %1 秒添加：分开后有一段短于 120 毫秒。</source>
        <translation>Cannot add at %1 s: a part of the split would be shorter than 120 ms.</translation>
    </message>
    <message>
        <source>不能在 %1 秒添加：新的一行会长于 5000 毫秒。</source>
        <translation>Cannot add at %1 s: the new line would be longer than 5000 ms.</translation>
    </message>
    <message>
        <source>已添加第%1行，在 %2 秒到位。</source>
        <translation>Line %1 added; its move ends at %2 s.</translation>
    </message>
    <message>
        <source>节拍(&amp;B):</source>
        <translation>&amp;Beat:</translation>
    </message>
    <message>
        <source>每分钟拍数</source>
        <translation>Beats per minute</translation>
    </message>
    <message>
        <source> 拍/分</source>
        <translation> bpm</translation>
    </message>
    <message>
        <source>首拍(&amp;F):</source>
        <translation>&amp;First beat:</translation>
    </message>
    <message>
        <source>首拍时间 (ms)</source>
        <translation>First beat time (ms)</translation>
    </message>
    <message>
        <source> ms</source>
        <translation> ms</translation>
    </message>
    <message>
        <source>敲击(&amp;T)</source>
        <translation>&amp;Tap</translation>
    </message>
    <message>
        <source>随着音乐的节拍连续敲击（按钮或时间线上的 T 键），由最近几次敲击得出节拍；音乐播放时也得出首拍的位置。</source>
        <translation>Tap along with the music&apos;s beat (this button, or the T key on the timeline): the last few taps give the tempo, and while the music plays also where the first beat lies.</translation>
    </message>
    <message>
        <source>已敲击 %1 次</source>
        <translation>Tapped %1 times</translation>
    </message>
    <message>
        <source>清除节拍</source>
        <translation>Clear beats</translation>
    </message>
    <message>
        <source>吸附到节拍(&amp;S)</source>
        <translation>&amp;Snap to beats</translation>
    </message>
    <message>
        <source>拖动动作块的右边时吸附到最近的节拍；拖动时按住 Shift 暂不吸附。</source>
        <translation>A block&apos;s right edge snaps to the nearest beat while dragged; hold Shift while dragging not to snap.</translation>
    </message>
    <message>
        <source>音乐延迟(&amp;L):</source>
        <translation>Music &amp;latency:</translation>
    </message>
    <message>
        <source>音乐延迟 (ms)</source>
        <translation>Music latency (ms)</translation>
    </message>
    <message>
        <source>自动播放带动音乐时，音乐比舵机板的第一个动作晚开始的毫秒数（负数为提前），用来抵消舵机和串口的延迟。范围 -500 到 500，保存在 config.ini。</source>
        <translation>When auto play starts the music, how many milliseconds after the board&apos;s first move the music starts (negative: before it), to make up for the delay of the servos and the serial line. -500 to 500, kept in config.ini.</translation>
    </message>
    <message>
        <source>时间(秒)</source>
        <translation>Time (s)</translation>
    </message>
    <message>
        <source>波形(&amp;W)</source>
        <translation>&amp;Wave</translation>
    </message>
    <message>
        <source>动作(&amp;A)</source>
        <translation>&amp;Motion</translation>
    </message>
    <message>
        <source>时间轴（秒）</source>
        <translation>Time axis (seconds)</translation>
    </message>
    <message>
        <source>波形：%1</source>
        <translation>Waveform: %1</translation>
    </message>
    <message>
        <source>没有打开媒体文件</source>
        <translation>no media file open</translation>
    </message>
    <message>
        <source>音乐的波形。单击把媒体跳到该处；左右键前后跳一秒（按住 Shift 为 0.1 秒），Home 键跳到开头。</source>
        <translation>The music&apos;s waveform. Click to move the medium there; Left and Right jump one second back or on (0.1 s with Shift held), Home to the start.</translation>
    </message>
    <message>
        <source>动作块：第%1行，开始 %2 秒，步进时间 %3 毫秒</source>
        <translation>Motion block: line %1, start %2 s, step time %3 ms</translation>
    </message>
    <message>
        <source>动作块：没有选中的行</source>
        <translation>Motion blocks: no line selected</translation>
    </message>
    <message>
        <source>每行动作是一个块，长度为播放时这一行占用的时间。单击选中一行；拖动块的右边改步进时间（20 毫秒一档，120 到 5000）；左右键选上一行、下一行，Home、End 选第一行、最后一行；[ 和 ] 把步进时间减少、增加 20 毫秒；+ 和 - 放大、缩小。小三角是添加这一行时的媒体时间（总时间）。</source>
        <translation>Each motion line is a block as long as playback holds the line. Click to select a line; drag a block&apos;s right edge to change its step time (in 20 ms steps, 120 to 5000); Left and Right select the line before or after, Home and End the first or last; [ and ] take 20 ms off the step time or add 20 ms; + and - zoom in and out. The small triangle is the media time when the line was added (total time).</translation>
    </message>
    <message>
        <source>没有打开媒体文件：用“媒体播放”菜单的“打开...”选择音乐。</source>
        <translation>No media file is open: choose the music with “Open...” in the menu “Media”.</translation>
    </message>
    <message>
        <source>正在读取波形… %1%</source>
        <translation>Reading the waveform… %1%</translation>
    </message>
    <message>
        <source>正在读取波形…</source>
        <translation>Reading the waveform…</translation>
    </message>
    <message>
        <source>这个媒体文件没有声音。</source>
        <translation>This media file has no sound.</translation>
    </message>
    <message>
        <source>不能读取波形：%1</source>
        <translation>Cannot read the waveform: %1</translation>
    </message>
    <message>
        <source>文件不存在或不能读取</source>
        <translation>the file does not exist or cannot be read</translation>
    </message>
    <message>
        <source>文件中没有能读出的声音</source>
        <translation>the file holds no sound that can be read</translation>
    </message>
    <message>
        <source>不是能识别的媒体文件</source>
        <translation>not a media file that can be recognised</translation>
    </message>
    <message>
        <source>%1（%2）</source>
        <translation>%1 (%2)</translation>
    </message>
    <message>
        <source>第%1行
开始：%2 秒
步进时间：%3 ms（播放时占 %4 ms）
总时间：%5 ms</source>
        <translation>Line %1
Start: %2 s
Step time: %3 ms (playback holds it %4 ms)
Total time: %5 ms</translation>
    </message>
    <message>
        <source>
有舵机板做不到的动作（速率超过400）</source>
        <translation>
Has moves the board cannot make (rate above 400)</translation>
    </message>
    <message>
        <source>第%1行：开始 %2 秒，步进时间 %3 ms，总时间 %4 ms</source>
        <translation>Line %1: start %2 s, step time %3 ms, total time %4 ms</translation>
    </message>
    <message>
        <source>；正在发送第%1行</source>
        <translation>; sending line %1</translation>
    </message>
    <message>
        <source>不能把节拍保存到序列文件：%1</source>
        <translation>Cannot keep the beat grid in the sequence file: %1</translation>
    </message>
    <message>
        <source>不能把音乐延迟保存到 config.ini：%1
本次运行仍按新的延迟播放。</source>
        <translation>Cannot keep the music latency in config.ini: %1
This run plays with the new latency all the same.</translation>
    </message>
    <message>
        <source>没有当前记录。</source>
        <translation>No current record.</translation>
    </message>
    <message>
        <source>DataTable 已被其他程序改动，什么也没有改。请重新载入文件。</source>
        <translation>DataTable was changed by another program; nothing was changed. Load the file again.</translation>
    </message>
    <message>
        <source>DataTable 已没有可用的行号来放置记录。</source>
        <translation>DataTable has no row numbers left to place rows.</translation>
    </message>
    <message>
        <source>文件已经存在：%1</source>
        <translation>The file already exists: %1</translation>
    </message>
    <message>
        <source>已经打开了一个数据库。</source>
        <translation>A database is already open.</translation>
    </message>
    <message>
        <source>数据库没有打开。</source>
        <translation>The database is not open.</translation>
    </message>
    <message>
        <source>记录集没有打开。</source>
        <translation>The row set is not open.</translation>
    </message>
    <message>
        <source>集合中没有这一项：%1</source>
        <translation>Item not found in this collection: %1</translation>
    </message>
    <message>
        <source>集合中没有这一项。</source>
        <translation>Item not found in this collection.</translation>
    </message>
    <message>
        <source>没有 AddNew 或 Edit 就调用了 Update 或 CancelUpdate。</source>
        <translation>Update or CancelUpdate without AddNew or Edit.</translation>
    </message>
    <message>
        <source>记录已被删除。</source>
        <translation>Record is deleted.</translation>
    </message>
    <message>
        <source>值 %1 超出“%2”列的范围（%3 到 %4）。</source>
        <translation>Value %1 does not fit column “%2” (%3 to %4).</translation>
    </message>
    <message>
        <source>内存不足。</source>
        <translation>Out of memory.</translation>
    </message>
    <message>
        <source>转换旧版文件</source>
        <translation>Converting an old file</translation>
    </message>
    <message>
        <source>正在读取旧版 Access 文件“%1”……</source>
        <translation>Reading the old Access file “%1”…</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>读取旧版文件的进度；按“取消”停止转换，文件不会改动</source>
        <translation>Progress of reading an old file; press Cancel to stop the conversion, leaving the file unchanged</translation>
    </message>
    <message>
        <source>第 %1 行的值超出通道的极限、舵机板的 0 到 250 或 120 到 5000 毫秒的步进时间，文件可能已损坏，播放前请检查这些行。</source>
        <translation>Line(s) %1 hold values outside their channel&apos;s limits, the board&apos;s 0 to 250 or the step time range of 120 to 5000 ms: the file may be damaged. Check these lines before playing.</translation>
    </message>
    <message>
        <source>%1 等共 %2 行</source>
        <translation>%1 and more, %2 lines in all</translation>
    </message>
    <message>
        <source>读出的内容超过 %1 MB</source>
        <translation>the reader&apos;s reply exceeds %1 MB</translation>
    </message>
    <message>
        <source>找不到读取旧文件的辅助程序 pelmora-jetread（应在“%1”或安装目录中）。</source>
        <translation>The helper that reads old files, pelmora-jetread, was not found (it belongs in “%1” or the installation folder).</translation>
    </message>
    <message>
        <source>辅助程序“%1”无法启动（%2）。</source>
        <translation>The helper “%1” could not start (%2).</translation>
    </message>
    <message>
        <source>转换已取消。</source>
        <translation>The conversion was cancelled.</translation>
    </message>
    <message>
        <source>Pelmora 遥控</source>
        <translation>Pelmora remote</translation>
    </message>
    <message>
        <source>从选中的行开始播放动作，未选中时从第 1 行开始</source>
        <translation>Plays the sequence from the selected line, or from line 1 when none is selected</translation>
    </message>
    <message>
        <source>停止播放动作</source>
        <translation>Stops playing the sequence</translation>
    </message>
    <message>
        <source>状态</source>
        <translation>Status</translation>
    </message>
    <message>
        <source>正在播放</source>
        <translation>Playing</translation>
    </message>
    <message>
        <source>已停止</source>
        <translation>Stopped</translation>
    </message>
    <message>
        <source>第 %1 行，共 %2 行</source>
        <translation>Line %1 of %2</translation>
    </message>
    <message>
        <source>音乐 %1 秒</source>
        <translation>Music %1 s</translation>
    </message>
    <message>
        <source>文件：%1</source>
        <translation>File: %1</translation>
    </message>
    <message>
        <source>请输入启动程序时 --token 给出的口令：</source>
        <translation>Enter the token the program was started with (--token):</translation>
    </message>
    <message>
        <source>连接不到程序</source>
        <translation>Cannot reach the program</translation>
    </message>
    <message>
        <source>程序拒绝了这个命令</source>
        <translation>The program refused this command</translation>
    </message>
    <message>
        <source>剪贴板中的内容不是动作记录，没有粘贴任何记录。
%1
每行应是用制表符分隔的17个整数：时间、通道1到通道16（各在-32768到32767之间）。</source>
        <translation>The clipboard does not hold motion records; nothing was pasted.
%1
Each line should be 17 integers separated by tabs: the time, then channels 1 to 16 (each -32768 to 32767).</translation>
    </message>
    <message>
        <source>第%1行有舵机板收不到的值：</source>
        <translation>Line %1 has values the board does not get as they are:</translation>
    </message>
    <message>
        <source>%1：位置%2不在0到250之间，舵机板收到的是%3</source>
        <translation>%1: position %2 is not within 0 to 250; the board gets %3</translation>
    </message>
    <message>
        <source>位置%1不在0到250之间，舵机板收到的是%2</source>
        <translation>Position %1 is not within 0 to 250; the board gets %2</translation>
    </message>
    <message>
        <source>时间%1 ms不在0到%2 ms之间，舵机板收到的是%3 ms</source>
        <translation>Time %1 ms is not within 0 to %2 ms; the board gets %3 ms</translation>
    </message>
    <message>
        <source>；</source>
        <translation>; </translation>
    </message>
    <message>
        <source>上次在“串口”菜单中选择的串口 %1 现在打不开（%2），程序照常启动，没有连接舵机板。</source>
        <translation>The serial port %1 chosen last time in the “Serial port” menu cannot be opened now (%2); the program starts without the board.</translation>
    </message>
    <message>
        <source>
已回到原来的媒体文件 %1，停在原来的位置。</source>
        <translation>
Back to the medium chosen before, %1, where it stood.</translation>
    </message>
    <message>
        <source>镜像通道:</source>
        <translation>Mirror:</translation>
    </message>
    <message>
        <source>联动通道:</source>
        <translation>Follows:</translation>
    </message>
    <message>
        <source>镜像通道</source>
        <translation>Mirror twin</translation>
    </message>
    <message>
        <source>联动通道</source>
        <translation>Follows channel</translation>
    </message>
    <message>
        <source>与本通道左右对称的通道号（1到16）；填本通道号表示中线上的通道；空白表示没有</source>
        <translation>The channel that is this one&apos;s left–right twin (1 to 16); this channel&apos;s own number for a channel on the centre line; empty for none</translation>
    </message>
    <message>
        <source>本通道跟随的通道号（1到16）；前面加负号表示反向跟随；空白表示不联动</source>
        <translation>The channel this one follows (1 to 16); with a minus sign it follows the opposite way; empty for none</translation>
    </message>
    <message>
        <source>通道%1的%2是%3，不是1到16之间的通道。</source>
        <translation>Channel %1: %2 %3 is not a channel from 1 to 16.</translation>
    </message>
    <message>
        <source>通道%1的%2是%3，不是1到%4之间的通道（没有设置这个通道所在的板）。</source>
        <translation>Channel %1: %2 %3 is not a channel from 1 to %4 (no board is set up for that channel).</translation>
    </message>
    <message>
        <source>没有设置通道%1所在的板（通道只有1到%2）。</source>
        <translation>No board is set up for channel %1 (the channels are 1 to %2).</translation>
    </message>
    <message>
        <source>通道%1不能联动到它自己。</source>
        <translation>Channel %1 cannot follow itself.</translation>
    </message>
    <message>
        <source>通道%1联动到通道%2，而通道%2本身是联动通道。</source>
        <translation>Channel %1 follows channel %2, but channel %2 itself follows another channel.</translation>
    </message>
    <message>
        <source>通道%1在两个镜像对中（与通道%2，与通道%3）。</source>
        <translation>Channel %1 would be in two mirror pairs (with channel %2 and with channel %3).</translation>
    </message>
    <message>
        <source>%1
设置没有写入。</source>
        <translation>%1
The settings were not saved.</translation>
    </message>
    <message>
        <source>镜像姿势</source>
        <translation>Mirror pose</translation>
    </message>
    <message>
        <source>镜像行</source>
        <translation>Mirror rows</translation>
    </message>
    <message>
        <source>没有找到游戏手柄：录制时用滑竿和键盘。</source>
        <translation>No gamepad found: recording uses the sliders and the keyboard.</translation>
    </message>
    <message>
        <source>游戏手柄无法启用（%1）：录制时用滑竿和键盘。</source>
        <translation>The gamepad cannot be used (%1): recording uses the sliders and the keyboard.</translation>
    </message>
    <message>
        <source>游戏手柄...</source>
        <translation>Gamepad...</translation>
    </message>
    <message>
        <source>游戏手柄</source>
        <translation>Gamepad</translation>
    </message>
    <message>
        <source>每个摇杆和扳机可以带动一个通道：它从一端到另一端时，通道从“一端”走到“另一端”；死区内的摇杆算在中间（扳机算在一端）。保存在 config.ini。</source>
        <translation>Each stick and trigger can move one channel: as it goes from one end to the other, the channel goes from &quot;One end&quot; to &quot;Other end&quot;; a stick inside its dead zone counts as centred (a trigger as released). Kept in config.ini.</translation>
    </message>
    <message>
        <source>摇杆/扳机</source>
        <translation>Stick/trigger</translation>
    </message>
    <message>
        <source>一端</source>
        <translation>One end</translation>
    </message>
    <message>
        <source>另一端</source>
        <translation>Other end</translation>
    </message>
    <message>
        <source>反向</source>
        <translation>Invert</translation>
    </message>
    <message>
        <source>死区</source>
        <translation>Dead zone</translation>
    </message>
    <message>
        <source>%1：%2</source>
        <translation>%1: %2</translation>
    </message>
    <message>
        <source>这个摇杆或扳机带动的通道，“无”为不用</source>
        <translation>The channel this stick or trigger moves; &quot;none&quot; for no channel</translation>
    </message>
    <message>
        <source>摇杆在左或上（扳机松开）时通道的位置</source>
        <translation>The channel&apos;s position with the stick left or up (the trigger released)</translation>
    </message>
    <message>
        <source>摇杆在右或下（扳机按到底）时通道的位置</source>
        <translation>The channel&apos;s position with the stick right or down (the trigger pressed fully)</translation>
    </message>
    <message>
        <source>两端对调</source>
        <translation>Swaps the two ends</translation>
    </message>
    <message>
        <source>离中间（扳机离松开）多远以内不算动，0 到 32767</source>
        <translation>How far from the centre (a trigger from released) counts as not moved, 0 to 32767</translation>
    </message>
    <message>
        <source>不能保存到 config.ini：%1</source>
        <translation>Cannot save to config.ini: %1</translation>
    </message>
    <message>
        <source>左摇杆 左右</source>
        <translation>Left stick, left-right</translation>
    </message>
    <message>
        <source>左摇杆 上下</source>
        <translation>Left stick, up-down</translation>
    </message>
    <message>
        <source>右摇杆 左右</source>
        <translation>Right stick, left-right</translation>
    </message>
    <message>
        <source>右摇杆 上下</source>
        <translation>Right stick, up-down</translation>
    </message>
    <message>
        <source>左扳机</source>
        <translation>Left trigger</translation>
    </message>
    <message>
        <source>右扳机</source>
        <translation>Right trigger</translation>
    </message>
    <message>
        <source>录制</source>
        <translation>Record</translation>
    </message>
    <message>
        <source>录制的通道</source>
        <translation>Channels to record</translation>
    </message>
    <message>
        <source>打勾的通道跟随滑竿、键盘或游戏手柄，送到舵机板并被录下；其余通道按已有的行播放。</source>
        <translation>Checked channels follow the sliders, the keyboard or the gamepad, go to the board and are recorded; the other channels play back from the existing rows.</translation>
    </message>
    <message>
        <source>开始于(&amp;S):</source>
        <translation>&amp;Start at:</translation>
    </message>
    <message>
        <source>选中行的时间</source>
        <translation>The selected line&apos;s time</translation>
    </message>
    <message>
        <source>0 (开头)</source>
        <translation>0 (the beginning)</translation>
    </message>
    <message>
        <source>录制从音乐的哪一刻开始</source>
        <translation>Where in the music recording starts</translation>
    </message>
    <message>
        <source>预备(&amp;C):</source>
        <translation>&amp;Count-in:</translation>
    </message>
    <message>
        <source>不预备</source>
        <translation>No count-in</translation>
    </message>
    <message>
        <source>1 小节</source>
        <translation>1 bar</translation>
    </message>
    <message>
        <source>2 秒</source>
        <translation>2 s</translation>
    </message>
    <message>
        <source>开始前先放一段音乐，好踩着节拍进来；1 小节按节拍设置的 4 拍（没有节拍时 2 秒）</source>
        <translation>Music played before the start, to come in on the beat; 1 bar is 4 beats of the beat setting (2 s without one)</translation>
    </message>
    <message>
        <source>误差(&amp;T):</source>
        <translation>&amp;Tolerance:</translation>
    </message>
    <message>
        <source> 步</source>
        <translation> steps</translation>
    </message>
    <message>
        <source>写成的行与录下的动作最多相差多少位置步：越小行越多</source>
        <translation>How many position steps the rows may differ from the recorded motion: smaller gives more rows</translation>
    </message>
    <message>
        <source>游戏手柄(&amp;G)...</source>
        <translation>&amp;Gamepad...</translation>
    </message>
    <message>
        <source>开始录制(&amp;R)</source>
        <translation>&amp;Record</translation>
    </message>
    <message>
        <source>停止(&amp;R)</source>
        <translation>Stop &amp;recording</translation>
    </message>
    <message>
        <source>写入(&amp;W)</source>
        <translation>&amp;Write</translation>
    </message>
    <message>
        <source>把这一遍录下的动作写成行，替换它经过的行；撤销可以整遍取消</source>
        <translation>Writes this pass as rows in place of the rows it passed over; Undo takes back the whole pass</translation>
    </message>
    <message>
        <source>录制状态</source>
        <translation>Recording status</translation>
    </message>
    <message>
        <source>没有打勾的通道。</source>
        <translation>No channel is checked.</translation>
    </message>
    <message>
        <source>预备……</source>
        <translation>Count-in...</translation>
    </message>
    <message>
        <source>正在录制：%1 ms</source>
        <translation>Recording: %1 ms</translation>
    </message>
    <message>
        <source>录制的通道多于 4 个：串口每 20 ms 只送得下 4 个通道，各通道轮流更新。</source>
        <translation>More than 4 channels are recorded: the serial line carries only 4 channels every 20 ms, so they are updated in turn.</translation>
    </message>
    <message>
        <source>%1 行，最大误差 %2 步</source>
        <translation>%1 rows, largest error %2 steps</translation>
    </message>
    <message>
        <source>没有录下动作。</source>
        <translation>Nothing was recorded.</translation>
    </message>
    <message>
        <source>已写入 %1 行（撤销可整遍取消）。</source>
        <translation>%1 rows written (Undo takes back the whole pass).</translation>
    </message>
    <message>
        <source>确定删除选中的%1行?</source>
        <translation>Delete the %1 selected lines?</translation>
    </message>
    <message>
        <source>串口：%1</source>
        <translation>Serial port: %1</translation>
    </message>
    <message>
        <source>串口：未连接</source>
        <translation>Serial port: not connected</translation>
    </message>
    <message>
        <source>串口：等待 %1</source>
        <translation>Serial port: waiting for %1</translation>
    </message>
    <message>
        <source>用过的端口(&amp;U)：</source>
        <translation>&amp;Used before:</translation>
    </message>
    <message>
        <source>用过的端口</source>
        <translation>Ports used before</translation>
    </message>
    <message>
        <source>本次运行中连接过的设备；选中一项即填入设备路径，双击即连接。</source>
        <translation>Devices connected during this run; choosing one fills in the device path, a double click connects it.</translation>
    </message>
    <message>
        <source>没有播放音乐，敲击被忽略：请先播放音乐，再按节拍敲击。</source>
        <translation>No music is playing: the tap was ignored. Play the music first, then tap on the beat.</translation>
    </message>
    <message>
        <source>不能读取声音文件：%1</source>
        <translation>Cannot read the sound file: %1</translation>
    </message>
    <message>
        <source>不能解码声音文件 %1：%2</source>
        <translation>Cannot decode the sound file %1: %2</translation>
    </message>
    <message>
        <source>文件中没有声音：%1</source>
        <translation>The file holds no sound: %1</translation>
    </message>
    <message>
        <source>口型文件第 %1 行有误：%2</source>
        <translation>Line %1 of the lip-sync file is wrong: %2</translation>
    </message>
    <message>
        <source>每行应是时间和口型两项</source>
        <translation>each line should hold a time and a mouth shape</translation>
    </message>
    <message>
        <source>时间“%1”不是有效的秒数</source>
        <translation>the time “%1” is not a number of seconds</translation>
    </message>
    <message>
        <source>帧号“%1”不是正整数</source>
        <translation>the frame “%1” is not a positive whole number</translation>
    </message>
    <message>
        <source>不认识的口型“%1”</source>
        <translation>unknown mouth shape “%1”</translation>
    </message>
    <message>
        <source>时间早于上一行</source>
        <translation>the time is before the line above</translation>
    </message>
    <message>
        <source>文件中没有口型</source>
        <translation>the file holds no mouth shapes</translation>
    </message>
    <message>
        <source>文件不完整：最后一行应是闭口 X</source>
        <translation>the file is cut short: the last line should be the closed mouth X</translation>
    </message>
    <message>
        <source>不是有效的 JSON：%1</source>
        <translation>not valid JSON: %1</translation>
    </message>
    <message>
        <source>没有 mouthCues 列表</source>
        <translation>there is no mouthCues list</translation>
    </message>
    <message>
        <source>第一行应是 MohoSwitch1</source>
        <translation>the first line should be MohoSwitch1</translation>
    </message>
    <message>
        <source>帧率应在 1 到 240 之间</source>
        <translation>the frame rate should be 1 to 240</translation>
    </message>
    <message>
        <source>媒体中没有声音，找不到节拍。</source>
        <translation>The medium has no sound; no beat can be found.</translation>
    </message>
    <message>
        <source>媒体中没有稳定的节拍（只找到 %1 拍）。</source>
        <translation>The medium has no steady beat (only %1 beats found).</translation>
    </message>
    <message>
        <source>媒体中没有稳定的节拍：拍与拍的间隔不一致，或节拍不够清楚。</source>
        <translation>The medium has no steady beat: the beats are unevenly spaced or not clear enough.</translation>
    </message>
    <message>
        <source>找到节拍：每分钟 %1 拍，首拍在 %2 ms。
用作时间线的节拍吗？（之后仍可修改）</source>
        <translation>Beat found: %1 beats per minute, first beat at %2 ms.
Use it as the timeline&apos;s beat grid? (It stays editable.)</translation>
    </message>
    <message>
        <source>检测节拍</source>
        <translation>Detect beats</translation>
    </message>
    <message>
        <source>从打开的媒体找出节拍和首拍，确认后填入节拍和首拍</source>
        <translation>Finds the tempo and the first beat of the open medium and, once confirmed, puts them into Beat and First beat</translation>
    </message>
    <message>
        <source>从声音生成…</source>
        <translation>From sound…</translation>
    </message>
    <message>
        <source>让一个通道（如嘴或下巴）随声音开合，比声音提前舵机的行程时间</source>
        <translation>Makes one channel (a mouth or jaw) open and close with a voice, ahead of the sound by the servo&apos;s travel time</translation>
    </message>
    <message>
        <source>从声音生成动作</source>
        <translation>Motion from sound</translation>
    </message>
    <message>
        <source>通道(&amp;C):</source>
        <translation>&amp;Channel:</translation>
    </message>
    <message>
        <source>随声音开合的通道</source>
        <translation>Channel that follows the voice</translation>
    </message>
    <message>
        <source>通道%1 %2</source>
        <translation>Channel %1 %2</translation>
    </message>
    <message>
        <source>闭合位置(&amp;L):</source>
        <translation>C&amp;losed position:</translation>
    </message>
    <message>
        <source>闭合位置</source>
        <translation>Closed position</translation>
    </message>
    <message>
        <source>没有声音时通道的位置（默认为中位）</source>
        <translation>The channel&apos;s position in silence (default: its centre)</translation>
    </message>
    <message>
        <source>张开位置(&amp;O):</source>
        <translation>&amp;Open position:</translation>
    </message>
    <message>
        <source>张开位置</source>
        <translation>Open position</translation>
    </message>
    <message>
        <source>声音最响时通道的位置（默认为最大极限）</source>
        <translation>The channel&apos;s position at the loudest (default: its upper limit)</translation>
    </message>
    <message>
        <source>声音:</source>
        <translation>Sound:</translation>
    </message>
    <message>
        <source>打开的媒体(&amp;M)</source>
        <translation>Open &amp;medium</translation>
    </message>
    <message>
        <source>单独的人声文件(&amp;V)</source>
        <translation>Separate &amp;voice file</translation>
    </message>
    <message>
        <source>口型文件(&amp;Y)</source>
        <translation>Lip-s&amp;ync file</translation>
    </message>
    <message>
        <source>Rhubarb Lip Sync 的 TSV 或 JSON，或 Papagayo 的 .dat；每个口型的张开程度在 config.ini 的 [口型] 节中</source>
        <translation>Rhubarb Lip Sync TSV or JSON, or a Papagayo .dat; how far each mouth shape opens is in the [口型] section of config.ini</translation>
    </message>
    <message>
        <source>文件:</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>人声文件或口型文件的路径</source>
        <translation>Path of the voice file or lip-sync file</translation>
    </message>
    <message>
        <source>浏览(&amp;W)...</source>
        <translation>Bro&amp;wse...</translation>
    </message>
    <message>
        <source>声音文件(*.wav;*.mp3;*.ogg;*.flac)|*.wav;*.mp3;*.ogg;*.flac|所有文件(*.*)|*.*||</source>
        <translation>Sound files(*.wav;*.mp3;*.ogg;*.flac)|*.wav;*.mp3;*.ogg;*.flac|All files(*.*)|*.*||</translation>
    </message>
    <message>
        <source>口型文件(*.tsv;*.txt;*.json;*.dat)|*.tsv;*.txt;*.json;*.dat|所有文件(*.*)|*.*||</source>
        <translation>Lip-sync files(*.tsv;*.txt;*.json;*.dat)|*.tsv;*.txt;*.json;*.dat|All files(*.*)|*.*||</translation>
    </message>
    <message>
        <source>文件开始于(&amp;A):</source>
        <translation>File st&amp;arts at:</translation>
    </message>
    <message>
        <source>文件开始处对应的媒体时间</source>
        <translation>Media time of the file&apos;s start</translation>
    </message>
    <message>
        <source>单独的文件的开头对齐到媒体的这个时间（毫秒）</source>
        <translation>The separate file&apos;s start is aligned to this media time (ms)</translation>
    </message>
    <message>
        <source>帧率(&amp;R):</source>
        <translation>Frame &amp;rate:</translation>
    </message>
    <message>
        <source>Papagayo 文件的帧率</source>
        <translation>Frame rate of the Papagayo file</translation>
    </message>
    <message>
        <source>Papagayo 的 .dat 文件按帧计时，默认每秒 24 帧</source>
        <translation>A Papagayo .dat file counts in frames, 24 a second by default</translation>
    </message>
    <message>
        <source>范围:</source>
        <translation>Span:</translation>
    </message>
    <message>
        <source>整个媒体(&amp;E)</source>
        <translation>Whole m&amp;edium</translation>
    </message>
    <message>
        <source>时间线上选中的一段(&amp;S)</source>
        <translation>&amp;Selected block on the timeline</translation>
    </message>
    <message>
        <source>灵敏度(&amp;N):</source>
        <translation>Se&amp;nsitivity:</translation>
    </message>
    <message>
        <source>灵敏度</source>
        <translation>Sensitivity</translation>
    </message>
    <message>
        <source>0 到 100：越大，声音稍高于噪声就张得越大（50：高出 24 dB 时全开）</source>
        <translation>0 to 100: the higher, the wider the mouth opens for sound just above the noise (50: fully open 24 dB above it)</translation>
    </message>
    <message>
        <source>噪声门限(&amp;F):</source>
        <translation>Noise &amp;floor:</translation>
    </message>
    <message>
        <source>噪声门限</source>
        <translation>Noise floor</translation>
    </message>
    <message>
        <source>人声频段的电平低于此值视为安静；高出 6 dB 才张嘴</source>
        <translation>A voice-band level below this counts as silence; the mouth opens 6 dB above it</translation>
    </message>
    <message>
        <source> dBFS</source>
        <translation> dBFS</translation>
    </message>
    <message>
        <source>保持(&amp;H):</source>
        <translation>&amp;Hold:</translation>
    </message>
    <message>
        <source>保持时间</source>
        <translation>Hold time</translation>
    </message>
    <message>
        <source>声音停下后嘴保持张开的时间，音节之间不闭合</source>
        <translation>How long the mouth stays open after the sound stops, so that it does not close between syllables</translation>
    </message>
    <message>
        <source>提前(&amp;D):</source>
        <translation>Extra lea&amp;d:</translation>
    </message>
    <message>
        <source>额外提前时间</source>
        <translation>Extra lead time</translation>
    </message>
    <message>
        <source>在舵机的行程时间之外再提前的时间</source>
        <translation>How much earlier still, beyond the servo&apos;s travel time</translation>
    </message>
    <message>
        <source>预览(&amp;P)</source>
        <translation>&amp;Preview</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>通道位置的预览</source>
        <translation>Preview of the channel&apos;s position</translation>
    </message>
    <message>
        <source>从 %1 秒到 %2 秒，张开 %3 次</source>
        <translation>From %1 s to %2 s, opens %3 times</translation>
    </message>
    <message>
        <source>按“预览”查看结果</source>
        <translation>Press “Preview” to see the result</translation>
    </message>
    <message>
        <source>比声音提前 %1 ms（舵机行程）加上额外提前时间。按“应用”写入动作记录。</source>
        <translation>Ahead of the sound by %1 ms (the servo&apos;s travel) plus the extra lead. Press “Apply” to write the motion records.</translation>
    </message>
    <message>
        <source>请先用“打开...”选择媒体文件。</source>
        <translation>Please choose a media file with “Open...” first.</translation>
    </message>
    <message>
        <source>请选择文件。</source>
        <translation>Please choose a file.</translation>
    </message>
    <message>
        <source>这一段太短，生成不了动作。</source>
        <translation>This span is too short to make any motion.</translation>
    </message>
    <message>
        <source>没有打开的动作文件。</source>
        <translation>No motion file is open.</translation>
    </message>
    <message>
        <source>%1：%2 行，一遍 %3 秒，开始播放</source>
        <translation>%1: %2 rows, %3 s a pass, playing</translation>
    </message>
    <message>
        <source>%1：播放完毕</source>
        <translation>%1: played to the end</translation>
    </message>
    <message>
        <source>%1：已停止</source>
        <translation>%1: stopped</translation>
    </message>
    <message>
        <source>%1：没有第 %2 行（共 %3 行）。</source>
        <translation>%1: there is no line %2 (the file has %3).</translation>
    </message>
    <message>
        <source>%1：不能播放音乐：%2</source>
        <translation>%1: cannot play the music: %2</translation>
    </message>
    <message>
        <source>第 %1 行已发送</source>
        <translation>Line %1 sent</translation>
    </message>
    <message>
        <source>只播放一遍</source>
        <translation>Play once</translation>
    </message>
    <message>
        <source>自动播放线程：实时优先级（SCHED_FIFO %1）</source>
        <translation>Playback thread: real-time priority (SCHED_FIFO %1)</translation>
    </message>
    <message>
        <source>自动播放线程：提高的优先级（nice %1）</source>
        <translation>Playback thread: raised priority (nice %1)</translation>
    </message>
    <message>
        <source>自动播放线程：普通优先级（nice %1），系统未允许提高</source>
        <translation>Playback thread: normal priority (nice %1); the system allowed no higher one</translation>
    </message>
    <message>
        <source>通道(&amp;C)</source>
        <translation>&amp;Channels</translation>
    </message>
    <message>
        <source>显示…</source>
        <translation>Show…</translation>
    </message>
    <message>
        <source>显示哪些通道的曲线</source>
        <translation>Which channels&apos; curves are shown</translation>
    </message>
    <message>
        <source>用到的(&amp;U)</source>
        <translation>In &amp;use</translation>
    </message>
    <message>
        <source>只显示在序列里有变化的通道</source>
        <translation>Show only the channels that change in the sequence</translation>
    </message>
    <message>
        <source>每条曲线的高度（像素）</source>
        <translation>Height of each curve (pixels)</translation>
    </message>
    <message>
        <source> 像素</source>
        <translation> px</translation>
    </message>
    <message>
        <source>不能把通道曲线的设置保存到 config.ini：%1</source>
        <translation>The channel curves&apos; settings cannot be saved to config.ini: %1</translation>
    </message>
    <message>
        <source>通道曲线：%1，第%2行，位置 %3</source>
        <translation>Channel curve: %1, line %2, position %3</translation>
    </message>
    <message>
        <source>通道曲线：%1，没有选中的行</source>
        <translation>Channel curve: %1, no line selected</translation>
    </message>
    <message>
        <source>通道曲线：没有显示的通道</source>
        <translation>Channel curves: no channel shown</translation>
    </message>
    <message>
        <source>每个通道一条曲线：舵机板执行各行动作时这个通道的位置，按速率档走向目标位置后停住；红色的一段是舵机板做不到的动作（速率超过400）。上下拖动某行的点改这一行这个通道的位置（整步，按住 Shift 细调），一次拖动一步撤销。上下键选通道，左右键选行，Ctrl+上下键把位置加减 1（再按住 Shift 为 10）。</source>
        <translation>One curve per channel: the channel&apos;s position as the board plays the lines, moving toward each target at its rate class and then standing; a red stretch is a move the board cannot make (a rate above 400). Drag a line&apos;s point up or down to set this channel&apos;s position in that line (whole steps, Shift for fine); each drag is one step of undo. Up and Down choose the channel, Left and Right the line, Ctrl+Up and Ctrl+Down change the position by 1 (with Shift by 10).</translation>
    </message>
    <message>
        <source>%1
第%2行：位置 %3</source>
        <translation>%1
Line %2: position %3</translation>
    </message>
    <message>
        <source>正在录制，录制时不能自动播放。请先停止录制。</source>
        <translation>A recording is running; automatic playback cannot start during it. Stop the recording first.</translation>
    </message>
    <message>
        <source>选中了 %1 行（第%2行到第%3行）。Ctrl+单击加上或去掉一行，Shift+单击或 Shift+左右键从起点选到这一行，在空白处或未选中的块上拖动框选；拖动选中的块或按 Alt+左右键把这组行提前、推后（前一行的步进时间随之变化）；拖动这组的右边或按 Alt+Shift+左右键伸缩；Delete 删除，Ctrl+C 复制，Ctrl+V 粘贴。</source>
        <translation>%1 lines selected (lines %2 to %3). Ctrl+click adds or removes a line, Shift+click or Shift+Left/Right selects from the anchor to that line, a drag across empty space or an unselected block selects the blocks it covers; drag the selected blocks or press Alt+Left/Right to move the group earlier or later (the line before it takes up the difference); drag the group&apos;s right edge or press Alt+Shift+Left/Right to stretch or squeeze it; Delete deletes, Ctrl+C copies, Ctrl+V pastes.</translation>
    </message>
    <message>
        <source>%1 行移到 %2 秒开始。</source>
        <translation>%1 lines moved to start at %2 s.</translation>
    </message>
    <message>
        <source>%1 行伸缩到 %2 秒结束。</source>
        <translation>%1 lines stretched to end at %2 s.</translation>
    </message>
    <message>
        <source>第一行前面没有行，不能再提前或推后。</source>
        <translation>There is no line before the first line to take up a move.</translation>
    </message>
    <message>
        <source>只能移到这里：前一行（第%1行）的步进时间已是最短的 120 毫秒。</source>
        <translation>Moved only this far: the line before (line %1) is at the shortest step time, 120 ms.</translation>
    </message>
    <message>
        <source>只能移到这里：前一行（第%1行）的步进时间已是最长的 5000 毫秒。</source>
        <translation>Moved only this far: the line before (line %1) is at the longest step time, 5000 ms.</translation>
    </message>
    <message>
        <source>只能伸缩到这里：有的行已是最短的 120 毫秒。</source>
        <translation>Stretched only this far: some lines are at the shortest step time, 120 ms.</translation>
    </message>
    <message>
        <source>只能伸缩到这里：有的行已是最长的 5000 毫秒。</source>
        <translation>Stretched only this far: some lines are at the longest step time, 5000 ms.</translation>
    </message>
    <message>
        <source>请先在动作道上选中一行或几行。</source>
        <translation>Select one or more lines on the motion lane first.</translation>
    </message>
    <message>
        <source>伸缩(&amp;Z)...</source>
        <translation>Stretch or squee&amp;ze...</translation>
    </message>
    <message>
        <source>把选中各行的步进时间按百分比放大或缩小（20 毫秒一档，120 到 5000；吸附时这组的结尾落在最近的节拍上）。一步撤销。</source>
        <translation>Scales the step time of each selected line by a percentage (in 20 ms steps, 120 to 5000; while snapping, the group ends on the nearest beat). One undo step.</translation>
    </message>
    <message>
        <source>伸缩选中的行</source>
        <translation>Stretch the selected lines</translation>
    </message>
    <message>
        <source>步进时间的百分比(&amp;P):</source>
        <translation>&amp;Percentage of the step times:</translation>
    </message>
    <message>
        <source>伸缩的百分比</source>
        <translation>Stretch percentage</translation>
    </message>
    <message>
        <source>正在解码声音，解码完成后显示结果…</source>
        <translation>Decoding the sound; the result shows when it is decoded…</translation>
    </message>
    <message>
        <source>声音的解码进度</source>
        <translation>Progress of decoding the sound</translation>
    </message>
    <message>
        <source>停止解码(&amp;T)</source>
        <translation>S&amp;top decoding</translation>
    </message>
    <message>
        <source>停止解码这个声音；不生成结果，也不写入任何行</source>
        <translation>Stops decoding this sound; no result is made and no row is written</translation>
    </message>
    <message>
        <source>解码已停止，没有结果。</source>
        <translation>Decoding stopped; there is no result.</translation>
    </message>
    <message>
        <source>时间线上这个通道的橙色虚线是应用后的路径；按“应用”之前不写入任何行。</source>
        <translation>The dashed orange line in this channel&apos;s lane on the timeline is its path once applied; no row is written before “Apply”.</translation>
    </message>
    <message>
        <source>循环区间</source>
        <translation>Loop range</translation>
    </message>
    <message>
        <source>打开时在时间尺上拖动选一个循环区间（不打开时按住 Shift 拖动）；按 L 把选中的行设为循环区间。有循环区间时，自动播放只播放区间里的行，一遍又一遍，音乐跟着回到区间的开头，直到停止。按 Esc 清除。</source>
        <translation>While on, a drag on the ruler chooses a loop range (while off, drag with Shift held); L makes the selected rows the loop range. With a loop range, automatic playback plays only the rows in it, again and again, the music going back to its start with them, until stopped. Esc clears it.</translation>
    </message>
    <message>
        <source>清除循环</source>
        <translation>Clear loop</translation>
    </message>
    <message>
        <source>清除循环区间，播放照常从选中的行播到最后一行（按键：Esc）</source>
        <translation>Clears the loop range; playback then goes from the selected row to the last as usual (key: Esc)</translation>
    </message>
    <message>
        <source>循环区间 %1 到 %2 秒：播放第%3行到第%4行。
从区间开头处或之后开始的第一行播起，在最后一个在区间内结束的行的终点（%5 秒）
和音乐一起回到第%3行（%6 秒）。</source>
        <translation>Loop range %1 to %2 s: plays rows %3 to %4.
It starts with the first row that begins at or after the range&apos;s start, and at the end
of the last row that ends within the range (%5 s) goes back to row %3 (%6 s) together with the music.</translation>
    </message>
    <message>
        <source>循环区间 %1 到 %2 秒里没有一整行：播放照常，不循环。</source>
        <translation>The loop range %1 to %2 s holds no whole row: playback goes on as usual, without a loop.</translation>
    </message>
    <message>
        <source>线性（舵机板自己的匀速）</source>
        <translation>Linear (the board&apos;s own ramp)</translation>
    </message>
    <message>
        <source>缓入（先慢后快）</source>
        <translation>Ease in (slow, then fast)</translation>
    </message>
    <message>
        <source>缓出（先快后慢）</source>
        <translation>Ease out (fast, then slow)</translation>
    </message>
    <message>
        <source>缓入缓出（两头慢）</source>
        <translation>Ease in-out (slow at both ends)</translation>
    </message>
    <message>
        <source>保持后跳变</source>
        <translation>Hold, then jump</translation>
    </message>
    <message>
        <source>E 键或右键单击块打开缓动菜单，给选中的行选缓动方式。</source>
        <translation> E or a right click on a block opens the eases menu, to choose the ease of the selected lines.</translation>
    </message>
    <message>
        <source>缓动</source>
        <translation>Ease</translation>
    </message>
    <message>
        <source>选中行的缓动方式（E）</source>
        <translation>Ease of the selected lines (E)</translation>
    </message>
    <message>
        <source>
缓动：%1</source>
        <translation>
Ease: %1</translation>
    </message>
    <message>
        <source>
串口带宽不够，缓动较粗糙：最大误差 %1 步</source>
        <translation>
The serial line cannot carry this ease in full: eased coarser, largest error %1 steps</translation>
    </message>
    <message>
        <source>，缓动：%1</source>
        <translation>, ease: %1</translation>
    </message>
    <message>
        <source>（较粗糙，最大误差 %1 步）</source>
        <translation> (coarser, largest error %1 steps)</translation>
    </message>
    <message>
        <source>数据文件已生成：%1 条记录（%2 行，其中缓动行分成了多段动作）</source>
        <translation>Data files written: %1 records (%2 lines; eased lines were cut into several moves)</translation>
    </message>
    <message>
        <source>时间 %1 秒在媒体结束之后：这个文件中的口型最晚从 %2 秒开始</source>
        <translation>The time %1 s is after the medium&apos;s end: in this file a mouth shape can start at %2 s at the latest</translation>
    </message>
    <message>
        <source>时间 %1 秒超出了上限：没有打开的媒体或读不出媒体的长度时，这个文件中的口型最晚从 %2 秒开始</source>
        <translation>The time %1 s is past the limit: with no medium open, or none whose length can be read, in this file a mouth shape can start at %2 s at the latest</translation>
    </message>
    <message>
        <source>口型文件 %1 太大（%2 KB），不能读取：口型文件最大 %3 KB。</source>
        <translation>The lip-sync file %1 is too large (%2 KB) to be read: a lip-sync file may be at most %3 KB.</translation>
    </message>
    <message>
        <source>正在读取口型文件，读完后显示结果…</source>
        <translation>Reading the lip-sync file; the result shows when it is read…</translation>
    </message>
    <message>
        <source>停止读取(&amp;T)</source>
        <translation>S&amp;top reading</translation>
    </message>
    <message>
        <source>停止读取这个口型文件；不生成结果，也不写入任何行</source>
        <translation>Stops reading this lip-sync file; no result is made and no row is written</translation>
    </message>
    <message>
        <source>读取已停止，没有结果。</source>
        <translation>Reading stopped; there is no result.</translation>
    </message>
    <message>
        <source>安全设置…</source>
        <translation>Safety settings…</translation>
    </message>
    <message>
        <source>归位</source>
        <translation>Home</translation>
    </message>
    <message>
        <source>急停</source>
        <translation>Emergency stop</translation>
    </message>
    <message>
        <source>config.ini 中下列安全设置超出范围，已忽略：
%1</source>
        <translation>These safety settings in config.ini are out of range and are ignored:
%1</translation>
    </message>
    <message>
        <source>[%1] %2=%3（应为%4到%5之间的整数）</source>
        <translation>[%1] %2=%3 (must be a whole number from %4 to %5)</translation>
    </message>
    <message>
        <source>安全设置</source>
        <translation>Safety settings</translation>
    </message>
    <message>
        <source>缓入时间(毫秒):</source>
        <translation>Lead-in (ms):</translation>
    </message>
    <message>
        <source>缓入时间</source>
        <translation>Lead-in</translation>
    </message>
    <message>
        <source>每次从停止开始播放前，先用这么长的时间移到第一行的姿势（%1到%2毫秒；0或空白：不缓入）。归位也用这个时间（为0时用%3毫秒）</source>
        <translation>Before each start of playback from stopped, the board first moves to the first line&apos;s pose over this time (%1 to %2 ms; 0 or empty: no lead-in). Home takes this time too (%3 ms when it is 0)</translation>
    </message>
    <message>
        <source>归位位置</source>
        <translation>Home position</translation>
    </message>
    <message>
        <source>限速(步/秒)</source>
        <translation>Speed limit (steps/s)</translation>
    </message>
    <message>
        <source>通道%1 归位位置</source>
        <translation>Ch %1 home position</translation>
    </message>
    <message>
        <source>通道%1 限速</source>
        <translation>Ch %1 speed limit</translation>
    </message>
    <message>
        <source>%1到%2；空白：用本通道的中位（%3）</source>
        <translation>%1 to %2; empty: the channel&apos;s centre (%3)</translation>
    </message>
    <message>
        <source>本通道每秒最多移动的步数（%1到%2）；空白：不限速</source>
        <translation>The most steps per second this channel may move (%1 to %2); empty: no limit</translation>
    </message>
    <message>
        <source>不限</source>
        <translation>none</translation>
    </message>
    <message>
        <source>取当前姿势</source>
        <translation>Take current pose</translation>
    </message>
    <message>
        <source>把滑竿现在的位置填作归位位置</source>
        <translation>Fills in the sliders&apos; positions as the home positions</translation>
    </message>
    <message>
        <source>保存</source>
        <translation>Save</translation>
    </message>
    <message>
        <source>缓入时间应为%1到%2之间的整数（毫秒）。</source>
        <translation>The lead-in must be a whole number from %1 to %2 (ms).</translation>
    </message>
    <message>
        <source>通道%1的归位位置应为%2到%3之间的整数。</source>
        <translation>Channel %1&apos;s home position must be a whole number from %2 to %3.</translation>
    </message>
    <message>
        <source>通道%1的限速应为%2到%3之间的整数（步/秒）。</source>
        <translation>Channel %1&apos;s speed limit must be a whole number from %2 to %3 (steps/s).</translation>
    </message>
    <message>
        <source>写入序列文件失败：%1（%2）。
这一步没有做：序列文件和记录列表都保持原样。</source>
        <translation>Writing the sequence file failed: %1 (%2).
Nothing was done: the sequence file and the record list are as they were.</translation>
    </message>
    <message>
        <source>磁盘已满，文件无法变大</source>
        <translation>the disk is full; the file cannot grow</translation>
    </message>
    <message>
        <source>文件只能读，不能写</source>
        <translation>the file can be read but not written</translation>
    </message>
    <message>
        <source>没有写这个文件的权限</source>
        <translation>no permission to write this file</translation>
    </message>
    <message>
        <source>读写磁盘时出错</source>
        <translation>an error reading or writing the disk</translation>
    </message>
    <message>
        <source>文件正被另一个程序使用</source>
        <translation>another program is using the file</translation>
    </message>
    <message>
        <source>无法打开文件</source>
        <translation>the file cannot be opened</translation>
    </message>
    <message>
        <source>文件已损坏</source>
        <translation>the file is damaged</translation>
    </message>
    <message>
        <source>通道%1的%2“%3”不是通道号。</source>
        <translation>Channel %1: %2 “%3” is not a channel number.</translation>
    </message>
    <message>
        <source>[%1] %2=%3：%4</source>
        <translation>[%1] %2=%3: %4</translation>
    </message>
    <message>
        <source>配置文件 %1 中的镜像或联动设置有错：

%2

出错的那一节整节都没有采用（没有镜像或联动），文件保持原样，没有改动。
请在“设置”中改正，或者改正该文件后重新启动程序。</source>
        <translation>The mirror or link settings in the configuration file %1 are wrong:

%2

None of a section in error is used (no mirror twins or no linked channels), and the file is left as it is.
Please correct them in “Settings”, or correct the file and start the program again.</translation>
    </message>
    <message>
        <source>不能检测节拍：节拍分析库 aubio 不能载入（%1）。请安装 Debian 软件包 libaubio5。</source>
        <translation>Cannot detect beats: the beat analysis library aubio cannot be loaded (%1). Please install the Debian package libaubio5.</translation>
    </message>
    <message>
        <source>正在等待 %1：设备重新出现后会自动重新打开它，并重新发送每个通道。</source>
        <translation> Waiting for %1: once the device is there again it is reopened and every channel is sent again.</translation>
    </message>
    <message>
        <source>%1 是伪终端，它的编号会被其他程序重新使用，所以不会被重新打开；要重新连接，请用 --port 指定舵机板的设备或链接，重新启动。</source>
        <translation> %1 is a pseudo-terminal, whose number other programs take again, so it is not reopened; to connect again, start again with --port naming the board&apos;s device or link.</translation>
    </message>
    <message>
        <source>%1：%2：%3</source>
        <translation>%1: %2: %3</translation>
    </message>
    <message>
        <source>不能读取：%1</source>
        <translation>cannot read: %1</translation>
    </message>
    <message>
        <source>不是 JSON：%1</source>
        <translation>not JSON: %1</translation>
    </message>
    <message>
        <source>应为对象</source>
        <translation>an object was expected</translation>
    </message>
    <message>
        <source>应为列表</source>
        <translation>a list was expected</translation>
    </message>
    <message>
        <source>应为文字</source>
        <translation>text was expected</translation>
    </message>
    <message>
        <source>应为 true 或 false</source>
        <translation>true or false was expected</translation>
    </message>
    <message>
        <source>未知的键</source>
        <translation>unknown key</translation>
    </message>
    <message>
        <source>节目需要名称</source>
        <translation>an item needs a name</translation>
    </message>
    <message>
        <source>名称“%1”已被使用</source>
        <translation>the name &quot;%1&quot; is already used</translation>
    </message>
    <message>
        <source>名称“%1”留作他用</source>
        <translation>the name &quot;%1&quot; is reserved</translation>
    </message>
    <message>
        <source>没有名为“%1”的节目</source>
        <translation>no item is called &quot;%1&quot;</translation>
    </message>
    <message>
        <source>音乐要与序列一起播放</source>
        <translation>music plays with a sequence</translation>
    </message>
    <message>
        <source>时间“%1”应为 HH:MM（00:00 到 23:59）</source>
        <translation>the time &quot;%1&quot; should be HH:MM (00:00 to 23:59)</translation>
    </message>
    <message>
        <source>日期“%1”应为 mon..sun 的范围或列表，或 daily</source>
        <translation>the days &quot;%1&quot; should be a range or list of mon..sun, or daily</translation>
    </message>
    <message>
        <source>间隔“%1”应为分钟（如 30m）或小时（如 1h）</source>
        <translation>the interval &quot;%1&quot; should be minutes (such as 30m) or hours (such as 1h)</translation>
    </message>
    <message>
        <source>需要 at，或者 from 和 every（不能同时给出）</source>
        <translation>needs at, or from and every (not both)</translation>
    </message>
    <message>
        <source>to 应晚于 from</source>
        <translation>to should be later than from</translation>
    </message>
    <message>
        <source>需要 play：要播放的节目</source>
        <translation>needs play: the item to play</translation>
    </message>
    <message>
        <source>需要 osc、key 或 http 中的一个</source>
        <translation>needs one of osc, key or http</translation>
    </message>
    <message>
        <source>OSC 地址“%1”应以 / 开头，且不是程序自己的地址</source>
        <translation>the OSC address &quot;%1&quot; should begin with / and not be one of the program&apos;s own</translation>
    </message>
    <message>
        <source>按键“%1”不可用</source>
        <translation>the key &quot;%1&quot; cannot be used</translation>
    </message>
    <message>
        <source>“then”构成一个循环，其中没有要播放的序列</source>
        <translation>the &quot;then&quot;s make a loop with no sequence to play</translation>
    </message>
    <message>
        <source>命令只能指定节目名称，不能指定路径：%1</source>
        <translation>commands name items, never paths: %1</translation>
    </message>
    <message>
        <source>%1：演出开始（%2 个节目，%3 个定时）</source>
        <translation>%1: the show begins (%2 items, %3 scheduled)</translation>
    </message>
    <message>
        <source>节目“%1”不能播放，已跳过：%2</source>
        <translation>item &quot;%1&quot; cannot be played and is skipped: %2</translation>
    </message>
    <message>
        <source>%1：已重新载入</source>
        <translation>%1: read again</translation>
    </message>
    <message>
        <source>没有重新载入，演出照旧：%1</source>
        <translation>not read again, the show goes on: %1</translation>
    </message>
    <message>
        <source>演出已停止（%1）</source>
        <translation>the show stopped (%1)</translation>
    </message>
    <message>
        <source>开始节目“%1”（第 %2 遍）</source>
        <translation>item &quot;%1&quot; begins (pass %2)</translation>
    </message>
    <message>
        <source>第 %1 字节：%2</source>
        <translation>at byte %1: %2</translation>
    </message>
    <message>
        <source>第 %1 行：%2</source>
        <translation>line %1: %2</translation>
    </message>
    <message>
        <source>无法导入“%1”：%2。没有写入任何文件。</source>
        <translation>Cannot import “%1”: %2. Nothing was written.</translation>
    </message>
    <message>
        <source>文件大于 256 MB</source>
        <translation>the file is larger than 256 MB</translation>
    </message>
    <message>
        <source>不是普通文件</source>
        <translation>it is not a regular file</translation>
    </message>
    <message>
        <source>读不出文件（%1）</source>
        <translation>the file cannot be read (%1)</translation>
    </message>
    <message>
        <source>看不出是哪种文件（本程序的 CSV、帧 CSV、VSA、Blender JSON、Maestro 设置或 FSEQ）</source>
        <translation>not a kind of file the program knows (our CSV, frames CSV, VSA, Blender JSON, Maestro settings or FSEQ)</translation>
    </message>
    <message>
        <source>内容不是 %1 文件</source>
        <translation>the content is not a %1 file</translation>
    </message>
    <message>
        <source>不是 UTF-8 文本</source>
        <translation>not UTF-8 text</translation>
    </message>
    <message>
        <source>“%1”不是数字</source>
        <translation>“%1” is not a number</translation>
    </message>
    <message>
        <source>应有 %1 列，实有 %2 列</source>
        <translation>%1 columns expected, %2 found</translation>
    </message>
    <message>
        <source>值 %1 不在 %2 到 %3 之内</source>
        <translation>the value %1 is not within %2 to %3</translation>
    </message>
    <message>
        <source>时间不比上一行晚</source>
        <translation>the time is not later than the line before</translation>
    </message>
    <message>
        <source>文件里没有帧</source>
        <translation>the file holds no frames</translation>
    </message>
    <message>
        <source>表头应为“时间,总时间,”和 16 个通道名</source>
        <translation>the header should be “时间,总时间,” and 16 channel names</translation>
    </message>
    <message>
        <source>VSA BIN 文件要用 --tracks N 说明每帧几个轨道</source>
        <translation>a VSA BIN file needs --tracks N, the tracks per frame</translation>
    </message>
    <message>
        <source>文件长度 %1 不是每帧 %2 字节的整数倍</source>
        <translation>the file length %1 is not a whole number of frames of %2 bytes</translation>
    </message>
    <message>
        <source>文件在此截断</source>
        <translation>the file is cut short here</translation>
    </message>
    <message>
        <source>不认识的 FSEQ 版本 %1</source>
        <translation>unknown FSEQ version %1</translation>
    </message>
    <message>
        <source>%1 帧 × %2 通道与文件长度不符</source>
        <translation>%1 frames × %2 channels do not match the file length</translation>
    </message>
    <message>
        <source>文件头超出文件或数据的起点</source>
        <translation>the header reaches past the file or the start of the data</translation>
    </message>
    <message>
        <source>不认识的压缩方式 %1</source>
        <translation>unknown compression %1</translation>
    </message>
    <message>
        <source>压缩块超出文件末尾</source>
        <translation>a compression block reaches past the end of the file</translation>
    </message>
    <message>
        <source>压缩块解压后不是 %1 字节</source>
        <translation>a compression block does not unpack to %1 bytes</translation>
    </message>
    <message>
        <source>压缩块的帧号不递增或超出帧数</source>
        <translation>the compression blocks&apos; frame numbers do not rise or exceed the frame count</translation>
    </message>
    <message>
        <source>稀疏通道范围之和与每帧通道数不符</source>
        <translation>the sparse ranges do not add up to the channels per frame</translation>
    </message>
    <message>
        <source>帧数据大于 2 GB</source>
        <translation>the frame data is larger than 2 GB</translation>
    </message>
    <message>
        <source>JSON 有误：%1</source>
        <translation>JSON error: %1</translation>
    </message>
    <message>
        <source>缺少“%1”或它的值不对</source>
        <translation>“%1” is missing or its value is wrong</translation>
    </message>
    <message>
        <source>第 %1 帧：%2</source>
        <translation>frame %1: %2</translation>
    </message>
    <message>
        <source>XML 有误：%1</source>
        <translation>XML error: %1</translation>
    </message>
    <message>
        <source>没有名为“%1”的序列</source>
        <translation>there is no sequence named “%1”</translation>
    </message>
    <message>
        <source>文件里没有序列</source>
        <translation>the file holds no sequence</translation>
    </message>
    <message>
        <source>所选范围内没有通道</source>
        <translation>no channel in the range chosen</translation>
    </message>
    <message>
        <source>缓动 %1 不在 0 到 4 之内</source>
        <translation>the ease %1 is not within 0 to 4</translation>
    </message>
    <message>
        <source>文件的 %1 个通道中有 %2 个没有导入：config.ini 没有定义接收它们的舵机板。</source>
        <translation>Of the file&apos;s %1 channels, %2 were not imported: config.ini defines no board that takes them.</translation>
    </message>
    <message>
        <source>%1 帧的时长改到了 20 毫秒的格上、120 到 5000 毫秒之内。</source>
        <translation>%1 frames&apos; durations were moved onto the 20 ms grid, within 120 to 5000 ms.</translation>
    </message>
    <message>
        <source>%1 个目标超出通道的最小到最大值，已取边界值。</source>
        <translation>%1 targets lay outside their channel&apos;s min to max and were held at the bound.</translation>
    </message>
    <message>
        <source>有的动作比舵机板的速度档能跟上的还快，最大误差超过了 2 步。</source>
        <translation>Some moves are faster than the board&apos;s rate classes follow; the largest error is above 2 steps.</translation>
    </message>
    <message>
        <source>已导入“%1”（%2）→“%3”：%4 条记录，来自 %5 帧，最大误差 %6 步。</source>
        <translation>Imported “%1” (%2) → “%3”: %4 records from %5 frames, largest error %6 steps.</translation>
    </message>
    <message>
        <source>已导入“%1”（%2）→“%3”：%4 条记录。</source>
        <translation>Imported “%1” (%2) → “%3”: %4 records.</translation>
    </message>
    <message>
        <source>文件指明的歌曲：%1</source>
        <translation>The song the file names: %1</translation>
    </message>
    <message>
        <source>文件定义了通道的名称、极限和中位；加 --apply-channels 可写入 config.ini。</source>
        <translation>The file defines channel names, limits and centres; add --apply-channels to write them into config.ini.</translation>
    </message>
    <message>
        <source>已按文件改写 config.ini 的通道：%1</source>
        <translation>The channels in config.ini were written from the file: %1</translation>
    </message>
    <message>
        <source>config.ini 没有改写：%1</source>
        <translation>config.ini was not written: %1</translation>
    </message>
    <message>
        <source>用法：pelmora --import 文件 新文件.mdb [--format csv|frames|vsa|vsa-bin|blender|maestro|fseq] [--fps N] [--tracks N] [--us-range A-B] [--sequence 名称] [--apply-channels] [--channels 首-末]</source>
        <translation>Usage: pelmora --import FILE NEW.mdb [--format csv|frames|vsa|vsa-bin|blender|maestro|fseq] [--fps N] [--tracks N] [--us-range A-B] [--sequence NAME] [--apply-channels] [--channels FIRST-LAST]</translation>
    </message>
    <message>
        <source>用法：pelmora --export 序列.mdb 输出文件 [--format csv|frames|vsa|fseq|blender] [--fps N] [--step 20|25|50]</source>
        <translation>Usage: pelmora --export SEQ.mdb OUT [--format csv|frames|vsa|fseq|blender] [--fps N] [--step 20|25|50]</translation>
    </message>
    <message>
        <source>已导出“%1”→“%2”（%3）：%4 条记录，%5 帧。</source>
        <translation>Exported “%1” → “%2” (%3): %4 records, %5 frames.</translation>
    </message>
    <message>
        <source>无法导出“%1”：%2。</source>
        <translation>Cannot export “%1”: %2.</translation>
    </message>
    <message>
        <source>导出的文件会大于 256 MB</source>
        <translation>the exported file would be larger than 256 MB</translation>
    </message>
    <message>
        <source>序列里没有记录</source>
        <translation>the sequence holds no records</translation>
    </message>
    <message>
        <source>间隔时间 (拍)</source>
        <translation>Interval (beats)</translation>
    </message>
    <message>
        <source>添加、插入和修改的间隔时间按节拍给出：选 ½、1、2、4 拍，或输入拍数后按回车。间隔时间一栏显示它给出的毫秒数（取整到 20 ms，余下的留给下一行）。在间隔时间一栏输入毫秒或拖动滑块，则回到毫秒。</source>
        <translation>The interval of Add, Insert and Modify given in beats: choose ½, 1, 2 or 4 beats, or type a number of beats and press Enter. The interval field shows the milliseconds they give (to the nearest 20 ms, what is left over going to the next line). Typing milliseconds into the interval field or moving its slider returns to milliseconds.</translation>
    </message>
    <message>
        <source>毫秒</source>
        <translation>ms</translation>
    </message>
    <message>
        <source>½ 拍</source>
        <translation>½ beat</translation>
    </message>
    <message>
        <source>1 拍</source>
        <translation>1 beat</translation>
    </message>
    <message>
        <source>2 拍</source>
        <translation>2 beats</translation>
    </message>
    <message>
        <source>4 拍</source>
        <translation>4 beats</translation>
    </message>
    <message>
        <source>%1 拍</source>
        <translation>%1 beats</translation>
    </message>
    <message>
        <source>还没有节拍：请先在时间线里设定节拍和首拍（或用敲击），再按拍给出间隔时间。</source>
        <translation>There is no beat grid yet: set the tempo and the first beat in the timeline (or tap them) before giving the interval in beats.</translation>
    </message>
    <message>
        <source>“%1”不是拍数：请输入 1/16 到 64 之间的数，例如 1、1.5 或 ½。</source>
        <translation>“%1” is not a number of beats: type a number from 1/16 to 64, such as 1, 1.5 or ½.</translation>
    </message>
    <message>
        <source>把滑块的姿态加为一行，动作在播放头处到位（吸附时在下一个节拍上）；播放头所在的行从这里分成两段，后面的行不动。一步撤销。按键：A</source>
        <translation>Adds the sliders&apos; pose as a line whose move ends at the playhead (on the next beat while snapping); the line the playhead falls in is split there, and the lines after it do not move. One step to undo. Key: A</translation>
    </message>
    <message>
        <source>缓入中：还剩%1毫秒</source>
        <translation>Lead-in: %1 ms left</translation>
    </message>
    <message>
        <source>急停：已停止播放、录制和实时控制，各通道停在当前位置。</source>
        <translation>Emergency stop: playback, recording and live control stopped; every channel holds where it is.</translation>
    </message>
    <message>
        <source>停止播放，各通道慢慢移到归位姿势</source>
        <translation>Stop playback and move every channel slowly to the home pose</translation>
    </message>
    <message>
        <source>立即停止，各通道停在当前位置</source>
        <translation>Stop at once: every channel holds where it is</translation>
    </message>
    <message>
        <source>已急停</source>
        <translation>Emergency stop</translation>
    </message>
    <message>
        <source>骨架“%1”：没有这个通道（只有通道1到通道16），这一肢未画。</source>
        <translation>Figure “%1”: there is no such channel (only 通道1 to 通道16); this limb is not drawn.</translation>
    </message>
    <message>
        <source>骨架“%1”：父肢体“%2”不存在或未画，这一肢未画。</source>
        <translation>Figure “%1”: the parent limb “%2” is not there or not drawn; this limb is not drawn.</translation>
    </message>
    <message>
        <source>骨架“%1”：父子关系绕回自己，这一肢未画。</source>
        <translation>Figure “%1”: its parents lead back to itself; this limb is not drawn.</translation>
    </message>
    <message>
        <source>骨架“%1”：“%2”不对（应为 父肢体,前或侧,x,y,长度,下限角度,上限角度，位置和长度不超过 1000，角度不超过 360），这一肢未画。</source>
        <translation>Figure “%1”: “%2” is not right (it should be parent,前 or 侧,x,y,length,angle at lower limit,angle at upper limit; places and lengths at most 1000, angles at most 360); this limb is not drawn.</translation>
    </message>
    <message>
        <source>预览...</source>
        <translation>Preview...</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>正面</source>
        <translation>Front</translation>
    </message>
    <message>
        <source>侧面</source>
        <translation>Side</translation>
    </message>
    <message>
        <source>机器人简图</source>
        <translation>Robot figure</translation>
    </message>
    <message>
        <source>正面和侧面的火柴人，显示板子此刻的姿态</source>
        <translation>The stick figure seen from the front and from the side, in the pose the board holds now</translation>
    </message>
    <message>
        <source>显示：板子的姿态</source>
        <translation>Showing: the board&apos;s pose</translation>
    </message>
    <message>
        <source>显示：滑竿的姿态（未发送）</source>
        <translation>Showing: the sliders&apos; pose (not sent)</translation>
    </message>
    <message>
        <source>显示：播放头 %1 秒处的姿态</source>
        <translation>Showing: the pose at the playhead, %1 s</translation>
    </message>
    <message>
        <source>config.ini 没有 [骨架]，画的是默认的 16 舵机人形。</source>
        <translation>config.ini has no [骨架] section: this is the default 16-servo humanoid.</translation>
    </message>
    <message>
        <source>导出图片(&amp;I)...</source>
        <translation>Export &amp;image...</translation>
    </message>
    <message>
        <source>把现在的姿态存为 PNG 图片</source>
        <translation>Save the pose shown as a PNG image</translation>
    </message>
    <message>
        <source>PNG 图片 (*.png)</source>
        <translation>PNG image (*.png)</translation>
    </message>
    <message>
        <source>已保存：%1</source>
        <translation>Saved: %1</translation>
    </message>
    <message>
        <source>不能保存图片：%1</source>
        <translation>Cannot save the image: %1</translation>
    </message>
    <message>
        <source>预览状态</source>
        <translation>Preview status</translation>
    </message>
    <message>
        <source>导出动画(&amp;A)...</source>
        <translation>Export &amp;animation...</translation>
    </message>
    <message>
        <source>把整个序列（或选中的几行）画成每秒 25 张的图片，放进一个文件夹；装有 ffmpeg 时再做成视频，配上打开的音乐</source>
        <translation>Draw the whole sequence (or the lines selected) as pictures, 25 a second, into a folder; with ffmpeg installed, also make a video with the music that is open</translation>
    </message>
    <message>
        <source>MP4 视频 (*.mp4)</source>
        <translation>MP4 video (*.mp4)</translation>
    </message>
    <message>
        <source>已把 %1 张图片存入 %2</source>
        <translation>%1 pictures saved in %2</translation>
    </message>
    <message>
        <source>不能写入：%1</source>
        <translation>Cannot write: %1</translation>
    </message>
    <message>
        <source>没有找到 ffmpeg，没有做视频。</source>
        <translation>ffmpeg was not found: no video was made.</translation>
    </message>
    <message>
        <source>正在用 ffmpeg 做视频：%1</source>
        <translation>Making the video with ffmpeg: %1</translation>
    </message>
    <message>
        <source>视频已保存：%1</source>
        <translation>Video saved: %1</translation>
    </message>
    <message>
        <source>ffmpeg 没能做出视频：%1</source>
        <translation>ffmpeg could not make the video: %1</translation>
    </message>
    <message>
        <source>序列里没有行，没有可导出的动画。</source>
        <translation>The sequence has no rows: there is no animation to export.</translation>
    </message>
    <message>
        <source>编辑骨架(&amp;E)</source>
        <translation>&amp;Edit figure</translation>
    </message>
    <message>
        <source>单击选一肢（选中它的通道）；拖它的末端改长度，按住 Shift 拖改角度范围，拖关节改位置。按键：[ 和 ] 换一肢，左右键转 5 度，上下键改长度。每次修改写入 config.ini 的 [骨架]，Ctrl+Z 撤销</source>
        <translation>Click a limb to pick it (and its channel); drag its end to change its length, with Shift to change its angle range, drag its joint to move it. Keys: [ and ] pick another limb, Left and Right turn it 5 degrees, Up and Down change its length. Each change is written to [骨架] in config.ini; Ctrl+Z undoes it</translation>
    </message>
    <message>
        <source>撤销骨架修改</source>
        <translation>Undo the figure&apos;s change</translation>
    </message>
    <message>
        <source>不能写入 config.ini：%1</source>
        <translation>Cannot write config.ini: %1</translation>
    </message>
    <message>
        <source>选中：%1</source>
        <translation>Picked: %1</translation>
    </message>
    <message>
        <source>导入...</source>
        <translation>Import from another tool...</translation>
    </message>
    <message>
        <source>导出...</source>
        <translation>Export to another tool...</translation>
    </message>
    <message>
        <source>其他工具的文件(*.csv;*.fseq;*.json;*.xml;*.bin)|*.csv;*.fseq;*.json;*.xml;*.bin|所有文件(*.*)|*.*||</source>
        <translation>Other tools&apos; files(*.csv;*.fseq;*.json;*.xml;*.bin)|*.csv;*.fseq;*.json;*.xml;*.bin|All files(*.*)|*.*||</translation>
    </message>
    <message>
        <source>CSV 文件(*.csv)|*.csv|所有文件(*.*)|*.*||</source>
        <translation>CSV files(*.csv)|*.csv|All files(*.*)|*.*||</translation>
    </message>
    <message>
        <source>FSEQ 文件(*.fseq)|*.fseq|所有文件(*.*)|*.*||</source>
        <translation>FSEQ files(*.fseq)|*.fseq|All files(*.*)|*.*||</translation>
    </message>
    <message>
        <source>JSON 文件(*.json)|*.json|所有文件(*.*)|*.*||</source>
        <translation>JSON files(*.json)|*.json|All files(*.*)|*.*||</translation>
    </message>
    <message>
        <source>导入其他工具的文件</source>
        <translation>Import another tool&apos;s file</translation>
    </message>
    <message>
        <source>导出为其他工具的文件</source>
        <translation>Export for another tool</translation>
    </message>
    <message>
        <source>类型：%1</source>
        <translation>Kind: %1</translation>
    </message>
    <message>
        <source>本程序的 CSV</source>
        <translation>Pelmora CSV</translation>
    </message>
    <message>
        <source>帧 CSV（ms 列和位置）</source>
        <translation>Frames CSV (ms and positions)</translation>
    </message>
    <message>
        <source>VSA CSV 帧</source>
        <translation>VSA CSV frames</translation>
    </message>
    <message>
        <source>VSA BIN 帧（没有文件头）</source>
        <translation>VSA BIN frames (no header)</translation>
    </message>
    <message>
        <source>Blender 舵机插件 JSON</source>
        <translation>Blender servo add-on JSON</translation>
    </message>
    <message>
        <source>Maestro 设置文件</source>
        <translation>Maestro settings file</translation>
    </message>
    <message>
        <source>FSEQ（xLights / FPP）</source>
        <translation>FSEQ (xLights / FPP)</translation>
    </message>
    <message>
        <source>从内容看不出是哪种文件，只能当作没有文件头的 VSA BIN 帧读入：请说明每帧几个轨道。</source>
        <translation>The kind of file cannot be told from its content; it can only be read as VSA BIN frames, which have no header: say how many tracks each frame has.</translation>
    </message>
    <message>
        <source>这种文件不需要选项。</source>
        <translation>This kind of file needs no options.</translation>
    </message>
    <message>
        <source>每秒帧数(&amp;F)：</source>
        <translation>&amp;Frames per second:</translation>
    </message>
    <message>
        <source>每秒帧数</source>
        <translation>Frames per second</translation>
    </message>
    <message>
        <source>VSA 文件不记帧率：1 到 1000，默认 30。</source>
        <translation>VSA files do not record their frame rate: 1 to 1000, default 30.</translation>
    </message>
    <message>
        <source>每帧轨道数(&amp;T)：</source>
        <translation>&amp;Tracks per frame:</translation>
    </message>
    <message>
        <source>每帧轨道数</source>
        <translation>Tracks per frame</translation>
    </message>
    <message>
        <source>VSA BIN 文件每帧的字节数，依次对应通道 1、2……：1 到 4096。</source>
        <translation>The bytes of each frame of the VSA BIN file, for channels 1, 2 and so on: 1 to 4096.</translation>
    </message>
    <message>
        <source>脉宽下限 µs(&amp;L)：</source>
        <translation>&amp;Lowest pulse, µs:</translation>
    </message>
    <message>
        <source>脉宽下限</source>
        <translation>Lowest pulse</translation>
    </message>
    <message>
        <source>脉宽上限 µs(&amp;H)：</source>
        <translation>&amp;Highest pulse, µs:</translation>
    </message>
    <message>
        <source>脉宽上限</source>
        <translation>Highest pulse</translation>
    </message>
    <message>
        <source>这段脉宽对应每个通道的最小到最大极限（默认 500 到 2500 µs）。</source>
        <translation>These pulse widths span each channel&apos;s lower to upper limit (default 500 to 2500 µs).</translation>
    </message>
    <message>
        <source>这段脉宽对应舵机板的 0 到 250，用来换算文件里通道的极限和中位（默认 500 到 2500 µs）。</source>
        <translation>These pulse widths span the board&apos;s 0 to 250, for the limits and centres of the file&apos;s channels (default 500 to 2500 µs).</translation>
    </message>
    <message>
        <source>序列(&amp;S)：</source>
        <translation>&amp;Sequence:</translation>
    </message>
    <message>
        <source>序列</source>
        <translation>Sequence</translation>
    </message>
    <message>
        <source>文件里的哪个序列成为记录，每帧一条。</source>
        <translation>The sequence of the file that becomes the records, one for each frame.</translation>
    </message>
    <message>
        <source>首通道(&amp;F)：</source>
        <translation>&amp;First channel:</translation>
    </message>
    <message>
        <source>首通道</source>
        <translation>First channel</translation>
    </message>
    <message>
        <source>FSEQ 的这个通道（从 1 数起）成为本程序的通道 1，其后的依次跟上。</source>
        <translation>This FSEQ channel (counted from 1) becomes our channel 1, and the ones after it follow in order.</translation>
    </message>
    <message>
        <source>末通道(&amp;E)：</source>
        <translation>Las&amp;t channel:</translation>
    </message>
    <message>
        <source>末通道</source>
        <translation>Last channel</translation>
    </message>
    <message>
        <source>空着：取到文件的最后一个通道。</source>
        <translation>Empty: up to the file&apos;s last channel.</translation>
    </message>
    <message>
        <source>通道改写前后</source>
        <translation>Channels before and after</translation>
    </message>
    <message>
        <source>每个通道现在的名称、极限和中位，和文件里定义的。</source>
        <translation>Each channel&apos;s name, limits and centre now, and as the file defines them.</translation>
    </message>
    <message>
        <source>现在（config.ini）</source>
        <translation>Now (config.ini)</translation>
    </message>
    <message>
        <source>按文件</source>
        <translation>From the file</translation>
    </message>
    <message>
        <source>%1  %2–%3  中位 %4</source>
        <translation>%1  %2–%3  centre %4</translation>
    </message>
    <message>
        <source>把文件的通道名称、极限和中位写入 config.ini(&amp;W)</source>
        <translation>&amp;Write the file&apos;s channel names, limits and centres into config.ini</translation>
    </message>
    <message>
        <source>不勾选时 config.ini 不变，目标按通道现在的极限换算。</source>
        <translation>Unticked, config.ini stays as it is and the targets are mapped to the channels&apos; limits as they are now.</translation>
    </message>
    <message>
        <source>导入(&amp;I)</source>
        <translation>&amp;Import</translation>
    </message>
    <message>
        <source>导出(&amp;X)</source>
        <translation>E&amp;xport</translation>
    </message>
    <message>
        <source>“%1”应为 %2 到 %3 的整数。</source>
        <translation>“%1” must be a whole number from %2 to %3.</translation>
    </message>
    <message>
        <source>脉宽下限应小于上限。</source>
        <translation>The lowest pulse must be below the highest.</translation>
    </message>
    <message>
        <source>末通道不能在首通道之前。</source>
        <translation>The last channel cannot come before the first.</translation>
    </message>
    <message>
        <source>“%1”已经存在。导入只做新的序列文件，请另取一个名字。</source>
        <translation>“%1” already exists. An import only makes a new sequence file: please choose another name.</translation>
    </message>
    <message>
        <source>文件指明的歌曲“%1”就在它旁边。把它打开为媒体吗？</source>
        <translation>The song the file names, “%1”, is beside it. Open it as the medium?</translation>
    </message>
    <message>
        <source>文件指明的歌曲：%1（文件旁边没有它）</source>
        <translation>The song the file names: %1 (not found beside the file)</translation>
    </message>
    <message>
        <source>文件定义的通道没有写入 config.ini。</source>
        <translation>The channels the file defines were not written into config.ini.</translation>
    </message>
    <message>
        <source>格式(&amp;O)：</source>
        <translation>F&amp;ormat:</translation>
    </message>
    <message>
        <source>格式</source>
        <translation>Format</translation>
    </message>
    <message>
        <source>本程序的 CSV 逐行写出记录；其他格式按舵机板的实际走法取样，缓动也照板子的走法。</source>
        <translation>Pelmora CSV writes the records row for row; the other formats sample the path the board takes, eased rows as the board moves them.</translation>
    </message>
    <message>
        <source>1 到 1000；空着：帧 CSV 为 50，VSA 和 Blender 为 30。</source>
        <translation>1 to 1000; empty: 50 for frames CSV, 30 for VSA and Blender.</translation>
    </message>
    <message>
        <source>每帧毫秒(&amp;M)：</source>
        <translation>&amp;Milliseconds per frame:</translation>
    </message>
    <message>
        <source>每帧毫秒</source>
        <translation>Milliseconds per frame</translation>
    </message>
    <message>
        <source>FSEQ 每帧的时长：20、25 或 50 毫秒。</source>
        <translation>The length of each FSEQ frame: 20, 25 or 50 ms.</translation>
    </message>
    <message>
        <source>FSEQ 的 mf 记下歌曲：%1</source>
        <translation>The FSEQ&apos;s mf names the song: %1</translation>
    </message>
    <message>
        <source>没有打开的媒体，FSEQ 不记歌曲。</source>
        <translation>No medium is open: the FSEQ names no song.</translation>
    </message>
    <message>
        <source>不能导出到打开着的序列文件本身。</source>
        <translation>Cannot export onto the open sequence file itself.</translation>
    </message>
    <message>
        <source>板 %1</source>
        <translation>Board %1</translation>
    </message>
    <message>
        <source>串口（%1）：%2</source>
        <translation>Serial port (%1): %2</translation>
    </message>
    <message>
        <source>串口（%1）：未连接</source>
        <translation>Serial port (%1): not connected</translation>
    </message>
    <message>
        <source>串口（%1）：等待 %2</source>
        <translation>Serial port (%1): waiting for %2</translation>
    </message>
    <message>
        <source>其他端口（%1）</source>
        <translation>Other port (%1)</translation>
    </message>
    <message>
        <source>config.ini 中的舵机板设置有误，已忽略：</source>
        <translation>Board settings in config.ini that are wrong were ignored:</translation>
    </message>
    <message>
        <source>[%1]：板号只能是 2 到 8</source>
        <translation>[%1]: a board number must be 2 to 8</translation>
    </message>
    <message>
        <source>[%1]：端口 %2 已由板 %3 使用</source>
        <translation>[%1]: port %2 is already used by board %3</translation>
    </message>
    <message>
        <source>[%1]：没有设置这个通道所在的板 %2</source>
        <translation>[%1]: board %2, which this channel belongs to, is not set up</translation>
    </message>
    <message>
        <source>序列文件中板 2 以后的通道：</source>
        <translation>Channels of board 2 and later in the sequence file:</translation>
    </message>
    <message>
        <source>第 %1 行已被其他程序改过，这些行的板 2 以后的通道保持文件中的值。</source>
        <translation>Rows %1 were changed by another program; their channels of board 2 and later keep the values in the file.</translation>
    </message>
    <message>
        <source>%1 项的通道不在 17 到 128 之间，已忽略。</source>
        <translation>%1 entries name a channel outside 17 to 128 and were ignored.</translation>
    </message>
    <message>
        <source>%1 项所属的行不存在，已忽略。</source>
        <translation>%1 entries belong to rows that do not exist and were ignored.</translation>
    </message>
    <message>
        <source>板 %1 的串口 %2 打不开（%3），这块板不播放，其他板照常播放。</source>
        <translation>The serial port %2 of board %1 cannot be opened (%3); that board does not play, the others do.</translation>
    </message>
    <message>
        <source>板 %1 的串口 %2 连接已断开，等待重新连接。</source>
        <translation>The serial port %2 of board %1 was disconnected; waiting for it to come back.</translation>
    </message>
    <message>
        <source>演出</source>
        <translation>Show</translation>
    </message>
    <message>
        <source>打开演出…</source>
        <translation>Open Show…</translation>
    </message>
    <message>
        <source>重新载入</source>
        <translation>Reload</translation>
    </message>
    <message>
        <source>演出文件 (*.json)|*.json|所有文件 (*.*)|*.*||</source>
        <translation>Show files (*.json)|*.json|All files (*.*)|*.*||</translation>
    </message>
    <message>
        <source>演出：%1</source>
        <translation>Show: %1</translation>
    </message>
    <message>
        <source>节目</source>
        <translation>Items</translation>
    </message>
    <message>
        <source>播放“%1”</source>
        <translation>Play "%1"</translation>
    </message>
    <message>
        <source>按键 %1</source>
        <translation>Key %1</translation>
    </message>
    <message>
        <source>按键 %1 已用于“%2”，不作触发</source>
        <translation>Key %1 is already used for "%2"; not a trigger</translation>
    </message>
    <message>
        <source>按键 %1 无法识别，不作触发</source>
        <translation>Key %1 is not recognised; not a trigger</translation>
    </message>
    <message>
        <source>立即停止</source>
        <translation>Stop now</translation>
    </message>
    <message>
        <source>平稳停止</source>
        <translation>Stop gracefully</translation>
    </message>
    <message>
        <source>本遍结束后停止</source>
        <translation>Stop after this pass</translation>
    </message>
    <message>
        <source>急停：每个通道停在原处</source>
        <translation>Emergency stop: every channel holds where it stands</translation>
    </message>
    <message>
        <source>停止后归位</source>
        <translation>Stop, then the home pose</translation>
    </message>
    <message>
        <source>正在播放的这一遍结束后停止</source>
        <translation>Stop when the pass being played ends</translation>
    </message>
    <message>
        <source>正在播放：%1（第 %2 遍）</source>
        <translation>Playing: %1 (pass %2)</translation>
    </message>
    <message>
        <source>正在播放：无</source>
        <translation>Playing: nothing</translation>
    </message>
    <message>
        <source>接下来：%1</source>
        <translation>Next: %1</translation>
    </message>
    <message>
        <source>接下来：停止</source>
        <translation>Next: stop</translation>
    </message>
    <message>
        <source>接下来：无</source>
        <translation>Next: nothing</translation>
    </message>
    <message>
        <source>下一次定时：%1 播放 %2</source>
        <translation>Next scheduled start: %2 at %1</translation>
    </message>
    <message>
        <source>下一次定时：无</source>
        <translation>Next scheduled start: none</translation>
    </message>
    <message>
        <source>正在停止：%1</source>
        <translation>Stopping: %1</translation>
    </message>
    <message>
        <source>消息</source>
        <translation>Messages</translation>
    </message>
    <message>
        <source>限速，晚到%1 ms</source>
        <translation>speed limit: %1 ms late</translation>
    </message>
    <message>
        <source>第%1行受限速，舵机晚于这一步的时间到达：</source>
        <translation>Line %1 is slowed by a speed limit; the servos arrive after this step's time:</translation>
    </message>
    <message>
        <source>%1：限速%2步/秒，晚到%3 ms</source>
        <translation>%1: limited to %2 steps/s, %3 ms late</translation>
    </message>
    <message>
        <source>
限速：通道%1晚到%2 ms</source>
        <translation>
Speed limit: channel %1 arrives %2 ms late</translation>
    </message>
    <message>
        <source>
限速%1步/秒：晚到%2 ms</source>
        <translation>
Limited to %1 steps/s: %2 ms late</translation>
    </message>
    <message>
        <source>限速</source>
        <translation>Limit</translation>
    </message>
    <message>
        <source>，限速：通道%1晚到%2 ms</source>
        <translation>, speed limit: channel %1 arrives %2 ms late</translation>
    </message>
    <message>
        <source>已写入的文件：%1</source>
        <translation>Files written: %1</translation>
    </message>
    <message>
        <source>文件夹：%1</source>
        <translation>Folder: %1</translation>
    </message>
    <message>
        <source>在虚拟舵机板上检查</source>
        <translation>Check on the virtual board</translation>
    </message>
    <message>
        <source>虚拟舵机板（板 %1）没有打开 %2：%3</source>
        <translation>The virtual board (board %1) did not open %2: %3</translation>
    </message>
    <message>
        <source>打开上次的序列</source>
        <translation>Open the last sequence</translation>
    </message>
    <message>
        <source>还没有上次打开或保存的序列。</source>
        <translation>No sequence has been opened or saved yet.</translation>
    </message>
    <message>
        <source>上次的序列 %1 已不存在。</source>
        <translation>The last sequence, %1, is no longer there.</translation>
    </message>
    <message>
        <source>舵机板</source>
        <translation>Servo board</translation>
    </message>
    <message>
        <source>滑竿、通道名称和数值显示哪一块舵机板的 16 个通道；启用滑竿时只移动这块板</source>
        <translation>Which servo board's 16 channels the sliders, channel names and values show; with the sliders enabled only this board moves</translation>
    </message>
    <message>
        <source>输入位置，按回车或离开此框后滑竿移到该位置（限于通道的上下限）</source>
        <translation>Type a position: Enter or leaving the box moves the slider there (within the channel&apos;s limits)</translation>
    </message>
    <message>
        <source>从头播放</source>
        <translation>Play from the start</translation>
    </message>
    <message>
        <source>序列中还没有行，无法播放。</source>
        <translation>The sequence has no lines yet; there is nothing to play.</translation>
    </message>
    <message>
        <source>停止后从第 1 行开始播放</source>
        <translation>Stops, then plays from line 1</translation>
    </message>
    <message>
        <source>镜像与联动表...</source>
        <translation>Mirror and link table...</translation>
    </message>
    <message>
        <source>镜像与联动</source>
        <translation>Mirror and links</translation>
    </message>
    <message>
        <source>镜像与联动表</source>
        <translation>Mirror and link table</translation>
    </message>
    <message>
        <source>每个通道一行：它的镜像通道（中线表示在中线上）和它跟随的通道；写入时一次保存全部</source>
        <translation>A row per channel: its mirror twin (centre line: on the centre line) and the channel it follows; Write saves them all at once</translation>
    </message>
    <message>
        <source>中线</source>
        <translation>Centre line</translation>
    </message>
    <message>
        <source>反向 %1</source>
        <translation>Opposite %1</translation>
    </message>
    <message>
        <source>%1的镜像通道</source>
        <translation>Mirror twin of %1</translation>
    </message>
    <message>
        <source>%1的联动通道</source>
        <translation>Link of %1</translation>
    </message>
    <message>
        <source>关闭(&amp;C)</source>
        <translation>&amp;Close</translation>
    </message>
    <message>
        <source>把镜像与联动设置写入 config.ini（%1 项改动）？</source>
        <translation>Write the mirror and link settings to config.ini (%1 changes)?</translation>
    </message>
    <message>
        <source>粘贴镜像</source>
        <translation>Paste mirrored</translation>
    </message>
    <message>
        <source>同步…</source>
        <translation>Sync…</translation>
    </message>
    <message>
        <source>同步</source>
        <translation>Sync</translation>
    </message>
    <message>
        <source>跟随主机(&amp;F)</source>
        <translation>&amp;Follow a master</translation>
    </message>
    <message>
        <source>跟随主机</source>
        <translation>Follow a master</translation>
    </message>
    <message>
        <source>收听 MultiSync 主机的同步包：主机开始时从它的位置播放，停止时停止</source>
        <translation>Listen for a MultiSync master's sync packets: play from its place when it starts, stop when it stops</translation>
    </message>
    <message>
        <source>端口(&amp;P)：</source>
        <translation>&amp;Port:</translation>
    </message>
    <message>
        <source>跟随的端口</source>
        <translation>Port followed</translation>
    </message>
    <message>
        <source>带领播放器(&amp;L)：</source>
        <translation>&amp;Lead players:</translation>
    </message>
    <message>
        <source>带领的播放器地址</source>
        <translation>Addresses of the players led</translation>
    </message>
    <message>
        <source>播放时向这些播放器发送开始、同步和停止：地址[:端口]，用逗号分隔；空：不带领</source>
        <translation>While playing, send start, sync and stop to these players: address[:port], separated by commas; empty: lead none</translation>
    </message>
    <message>
        <source>偏移(&amp;O)：</source>
        <translation>&amp;Offset:</translation>
    </message>
    <message>
        <source>偏移（毫秒）</source>
        <translation>Offset (ms)</translation>
    </message>
    <message>
        <source>本播放器比主机晚这么多毫秒（负数：早），-%1 到 %1</source>
        <translation>This player that many ms later than the master (negative: earlier), -%1 to %1</translation>
    </message>
    <message>
        <source>时间码来源(&amp;T)：</source>
        <translation>&amp;Timecode source:</translation>
    </message>
    <message>
        <source>时间码来源</source>
        <translation>Timecode source</translation>
    </message>
    <message>
        <source>跟随线性时间码：一个 WAV 文件，或音频输入（default 或输入的名称）；空：不跟随</source>
        <translation>Chase linear timecode: a WAV file, or an audio input (default, or the input&apos;s name); empty: none</translation>
    </message>
    <message>
        <source>时间码起点(&amp;Z)：</source>
        <translation>Timecode at &amp;zero:</translation>
    </message>
    <message>
        <source>时间码起点</source>
        <translation>Timecode at zero</translation>
    </message>
    <message>
        <source>序列开头的时间码，时:分:秒:帧（空：00:00:00:00）</source>
        <translation>The timecode at the sequence's start, HH:MM:SS:FF (empty: 00:00:00:00)</translation>
    </message>
    <message>
        <source>同步状态：</source>
        <translation>Sync status:</translation>
    </message>
    <message>
        <source>同步状态</source>
        <translation>Sync status</translation>
    </message>
    <message>
        <source>带领的播放器应为 地址[:端口]，用逗号分隔，例如 10.0.0.21,10.0.0.22:32320。</source>
        <translation>The players led are address[:port], separated by commas, for example 10.0.0.21,10.0.0.22:32320.</translation>
    </message>
    <message>
        <source>偏移应在 -%1 到 %1 毫秒之间。</source>
        <translation>The offset must be between -%1 and %1 ms.</translation>
    </message>
    <message>
        <source>时间码起点应为 时:分:秒:帧，例如 01:00:00:00。</source>
        <translation>The timecode at zero is HH:MM:SS:FF, for example 01:00:00:00.</translation>
    </message>
    <message>
        <source>同步没有开始：%1</source>
        <translation>Sync did not start: %1</translation>
    </message>
    <message>
        <source>同步设置没有保存：%1</source>
        <translation>The sync settings were not saved: %1</translation>
    </message>
    <message>
        <source>未同步</source>
        <translation>Not in sync</translation>
    </message>
    <message>
        <source>在端口 %1 等待主机</source>
        <translation>Waiting for a master on port %1</translation>
    </message>
    <message>
        <source>跟随 %1：上一个包在 %2 毫秒前，偏差 %3 毫秒，%4</source>
        <translation>Following %1: last packet %2 ms ago, off by %3 ms, %4</translation>
    </message>
    <message>
        <source>正在调整</source>
        <translation>slewing</translation>
    </message>
    <message>
        <source>已对齐</source>
        <translation>in step</translation>
    </message>
    <message>
        <source>同步：%1</source>
        <translation>Sync: %1</translation>
    </message>
    <message>
        <source>等待主机</source>
        <translation>waiting for a master</translation>
    </message>
    <message>
        <source>带领</source>
        <translation>leading</translation>
    </message>
    <message>
        <source>时间码</source>
        <translation>timecode</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>（丢弃 %1 个包）</source>
        <translation> (%1 packets dropped)</translation>
    </message>
    <message>
        <source>带领 %1 个播放器，已发送 %2 个包</source>
        <translation>Leading %1 players, %2 packets sent</translation>
    </message>
    <message>
        <source>时间码：已读 %1 帧</source>
        <translation>Timecode: %1 frames read</translation>
    </message>
</context>
</TS>
