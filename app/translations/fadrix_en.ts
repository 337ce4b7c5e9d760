<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en" sourcelanguage="zh_CN">
<context>
    <name>Options</name>
    <message>
        <source>以动画特效逐一展示文件夹中的图片。</source>
        <translation>Shows the pictures of a folder one after another, with animated transition effects.</translation>
    </message>
    <message>
        <source>以全屏开始。</source>
        <translation>Start in full screen.</translation>
    </message>
    <message>
        <source>特效:编号 1 到 176(固定)、random(随机)或 in-order(顺序)。</source>
        <translation>The effect: a number from 1 to 176 (fixed), random or in-order.</translation>
    </message>
    <message>
        <source>展示间隔,0.5 到 3600 秒。</source>
        <translation>The display interval, 0.5 to 3600 seconds.</translation>
    </message>
    <message>
        <source>每帧步骤 (%),1 到 25。</source>
        <translation>The step per frame (%), 1 to 25.</translation>
    </message>
    <message>
        <source>帧间隔 (ms),5 到 1000。</source>
        <translation>The delay between frames (ms), 5 to 1000.</translation>
    </message>
    <message>
        <source>不显示启动画面。</source>
        <translation>Do not show the splash window.</translation>
    </message>
    <message>
        <source>忘记保存的设置,以默认设置开始。</source>
        <translation>Forget the remembered settings and start with the defaults.</translation>
    </message>
    <message>
        <source>界面语言:zh(中文)或 en(英文)。</source>
        <translation>The interface language: zh (Chinese) or en (English).</translation>
    </message>
    <message>
        <source>图片文件夹,或一张图片(先展示它)。</source>
        <translation>The folder of pictures, or a picture (shown first).</translation>
    </message>
    <message>
        <source>应为特效编号 %1 到 %2、random 或 in-order</source>
        <translation>expected an effect number from %1 to %2, random or in-order</translation>
    </message>
    <message>
        <source>应为 %1 到 %2 之间的秒数</source>
        <translation>expected seconds from %1 to %2</translation>
    </message>
    <message>
        <source>应为 %1 到 %2 之间的整数</source>
        <translation>expected a whole number from %1 to %2</translation>
    </message>
    <message>
        <source>应为 %1 到 %2 之间的毫秒数</source>
        <translation>expected milliseconds from %1 to %2</translation>
    </message>
    <message>
        <source>应为 zh 或 en</source>
        <translation>expected zh or en</translation>
    </message>
    <message>
        <source>%1 的值“%2”无效:%3</source>
        <translation>invalid value “%2” for %1: %3</translation>
    </message>
    <message>
        <source>显示本帮助。</source>
        <translation>Show this help.</translation>
    </message>
    <message>
        <source>显示版本。</source>
        <translation>Show the version.</translation>
    </message>
    <message>
        <source>为显示的每一帧在 FILE 中写一行(用于测量)。</source>
        <translation>Write a line to FILE for every frame shown (for measuring).</translation>
    </message>
    <message>
        <source>动画图片只显示第一帧。</source>
        <translation>Show only the first frame of animated pictures.</translation>
    </message>
    <message>
        <source>不用 OpenGL,以软件显示画面。</source>
        <translation>Present the frames in software, without OpenGL.</translation>
    </message>
    <message>
        <source>与 X 服务器共享画面的内存,不逐帧复制(在不加速的服务器上更省)。</source>
        <translation>Share the frames&apos; memory with the X server instead of copying every frame (saves work on servers without acceleration).</translation>
    </message>
    <message>
        <source>按键:</source>
        <translation>Keys:</translation>
    </message>
</context>
<context>
    <name>QCommandLineParser</name>
    <message>
        <source>Missing value after &apos;%1&apos;.</source>
        <translation>Missing value after &apos;%1&apos;.</translation>
    </message>
</context>
<context>
    <name>TExportDialog</name>
    <message>
        <source>正在导出...</source>
        <translation>Exporting...</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>导出</source>
        <translation>Export</translation>
    </message>
    <message>
        <source>正在取消...</source>
        <translation>Cancelling...</translation>
    </message>
    <message>
        <source>正在导出... %1 / %2 帧</source>
        <translation>Exporting... %1 / %2 frames</translation>
    </message>
    <message>
        <source>导出幻灯片</source>
        <translation>Export the slideshow</translation>
    </message>
    <message>
        <source>视频和动画图片 (*.mp4 *.webm *.gif *.webp *.apng)</source>
        <translation>Videos and animated pictures (*.mp4 *.webm *.gif *.webp *.apng)</translation>
    </message>
    <message>
        <source>导出失败:
%1</source>
        <translation>The export failed:
%1</translation>
    </message>
    <message>
        <source>导出完成, 以下图片无法读取, 已跳过:
%1</source>
        <translation>Exported; these pictures could not be read and were left out:
%1</translation>
    </message>
</context>
<context>
    <name>fadrix::app::TEffectGallery</name>
    <message>
        <source>全部特效</source>
        <translation>All effects</translation>
    </message>
    <message>
        <source>按名称或编号筛选</source>
        <translation>Filter by name or number</translation>
    </message>
    <message>
        <source>单击选用特效，双击选用并关闭</source>
        <translation>Click to use an effect, double-click to use it and close</translation>
    </message>
    <message>
        <source>%1 / %2 个特效</source>
        <translation>%1 / %2 effects</translation>
    </message>
</context>
<context>
    <name>fadrix::app::TMainForm</name>
    <message>
        <source>相册特效</source>
        <translation>Photo Album Effects</translation>
    </message>
    <message>
        <source>设置文件已损坏,已忽略。</source>
        <translation>The settings file is damaged and was ignored.</translation>
    </message>
    <message>
        <source>设置中无法使用的值已忽略:%1</source>
        <translation>Settings that could not be used were ignored: %1</translation>
    </message>
    <message>
        <source>正在准备下一张图片:%1</source>
        <translation>Waiting for the next picture to be ready: %1</translation>
    </message>
    <message>
        <source>[ %1 秒 ]</source>
        <translation>[ %1 Seconds ]</translation>
    </message>
    <message>
        <source>特效:</source>
        <translation>Effect:</translation>
    </message>
    <message>
        <source>特效切换</source>
        <translation>Effect switching</translation>
    </message>
    <message>
        <source>顺序</source>
        <translation>In order</translation>
    </message>
    <message>
        <source>随机</source>
        <translation>Random</translation>
    </message>
    <message>
        <source>固定</source>
        <translation>Fixed</translation>
    </message>
    <message>
        <source>过程控制</source>
        <translation>Progress control</translation>
    </message>
    <message>
        <source>自动</source>
        <translation>Automatic</translation>
    </message>
    <message>
        <source>手动</source>
        <translation>Manual</translation>
    </message>
    <message>
        <source>步骤 (%):</source>
        <translation>Step (%):</translation>
    </message>
    <message>
        <source>间隔 (ms):</source>
        <translation>Delay (ms):</translation>
    </message>
    <message>
        <source>保持准确定时</source>
        <translation>Keep exact timing</translation>
    </message>
    <message>
        <source>使用独立线程</source>
        <translation>Use a separate thread</translation>
    </message>
    <message>
        <source>特效选择</source>
        <translation>Effect</translation>
    </message>
    <message>
        <source> 图片位置</source>
        <translation> Picture position</translation>
    </message>
    <message>
        <source>居中</source>
        <translation>Centred</translation>
    </message>
    <message>
        <source>拉伸/收缩</source>
        <translation>Stretch/shrink</translation>
    </message>
    <message>
        <source>保持长宽比</source>
        <translation>Keep aspect ratio</translation>
    </message>
    <message>
        <source>方式:</source>
        <translation>Mode:</translation>
    </message>
    <message>
        <source>无</source>
        <translation>None</translation>
    </message>
    <message>
        <source>瓦片</source>
        <translation>Tiles</translation>
    </message>
    <message>
        <source>拉伸</source>
        <translation>Stretched</translation>
    </message>
    <message>
        <source>修改背景...</source>
        <translation>Change background...</translation>
    </message>
    <message>
        <source>背景</source>
        <translation>Background</translation>
    </message>
    <message>
        <source>修改背景颜色...</source>
        <translation>Change background colour...</translation>
    </message>
    <message>
        <source>全屏时使用黑色背景</source>
        <translation>Black behind full screen</translation>
    </message>
    <message>
        <source>宽度:</source>
        <translation>Width:</translation>
    </message>
    <message>
        <source>修改颜色...</source>
        <translation>Change colour...</translation>
    </message>
    <message>
        <source>边框</source>
        <translation>Frame</translation>
    </message>
    <message>
        <source>布局</source>
        <translation>Layout</translation>
    </message>
    <message>
        <source>选择图片文件夹...</source>
        <translation>Choose picture folder...</translation>
    </message>
    <message>
        <source>导出...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>展示间隔:</source>
        <translation>Display interval:</translation>
    </message>
    <message>
        <source> 秒</source>
        <translation> s</translation>
    </message>
    <message>
        <source>图片</source>
        <translation>Images</translation>
    </message>
    <message>
        <source>Fadrix 相册特效

%1 种过渡特效,逐帧绘制。

图片由 Qt、libjpeg-turbo、
libwmf 和 libemf2svg 解码。</source>
        <translation>Fadrix Photo Album Effects

%1 transition effects, drawn frame by frame.

Pictures decoded by Qt, libjpeg-turbo,
libwmf and libemf2svg.</translation>
    </message>
    <message>
        <source>鸣谢</source>
        <translation>About</translation>
    </message>
    <message>
        <source>选择图片文件夹</source>
        <translation>Choose picture folder</translation>
    </message>
    <message>
        <source>程序</source>
        <translation>Program</translation>
    </message>
    <message>
        <source>语言:</source>
        <translation>Language:</translation>
    </message>
    <message>
        <source>跟随系统</source>
        <translation>System language</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>(下次启动时生效)</source>
        <translation>(from the next start on)</translation>
    </message>
    <message>
        <source>恢复默认设置</source>
        <translation>Restore default settings</translation>
    </message>
    <message>
        <source>按显示尺寸合成</source>
        <translation>Compose at display size</translation>
    </message>
    <message>
        <source>播放动画</source>
        <translation>Play animations</translation>
    </message>
    <message>
        <source>空格: 暂停/继续
右/PageDown: 下一张
左/PageUp: 上一张
Home/End: 第一张/最后一张
I: 图片名称和位置
F11/Enter: 全屏
Esc: 退出全屏</source>
        <translation>Space: pause / resume
Right/Page Down: next picture
Left/Page Up: previous picture
Home/End: first / last picture
I: picture name and position
F11/Enter: full screen
Esc: leave full screen</translation>
    </message>
    <message>
        <source>无法阻止屏幕保护: %1</source>
        <translation>Cannot keep the screen saver away: %1</translation>
    </message>
    <message>
        <source>正在列出子文件夹…</source>
        <translation>Listing subfolders…</translation>
    </message>
    <message>
        <source>列出 %1 张图片后停止: 文件夹太大</source>
        <translation>Listing stopped after %1 pictures: the folder is too large</translation>
    </message>
    <message>
        <source>跳过了 %1 个无法读取的文件夹</source>
        <translation>Skipped %1 folder(s) that cannot be read</translation>
    </message>
    <message>
        <source>已暂停</source>
        <translation>Paused</translation>
    </message>
    <message>
        <source>继续</source>
        <translation>Resumed</translation>
    </message>
    <message>
        <source>平移缩放</source>
        <translation>Pan and zoom</translation>
    </message>
    <message>
        <source>强度:</source>
        <translation>Strength:</translation>
    </message>
    <message>
        <source>图片顺序:</source>
        <translation>Picture order:</translation>
    </message>
    <message>
        <source>洗牌 (每张一次)</source>
        <translation>Shuffled (each once)</translation>
    </message>
    <message>
        <source>按名称</source>
        <translation>By name</translation>
    </message>
    <message>
        <source>按拍摄日期</source>
        <translation>By date taken</translation>
    </message>
    <message>
        <source>包括子文件夹</source>
        <translation>Include subfolders</translation>
    </message>
    <message>
        <source>放映时保持屏幕常亮</source>
        <translation>Keep the screen awake</translation>
    </message>
    <message>
        <source>预览全部...</source>
        <translation>Preview all...</translation>
    </message>
    <message>
        <source>无法显示 %1: %2</source>
        <translation>Cannot show %1: %2</translation>
    </message>
</context>
<context>
    <name>fadrix::app::TScreenAwake</name>
    <message>
        <source>没有会话总线</source>
        <translation>no session bus</translation>
    </message>
    <message>
        <source>幻灯片放映中</source>
        <translation>Slideshow running</translation>
    </message>
</context>
</TS>
