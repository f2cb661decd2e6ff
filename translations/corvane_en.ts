<?xml version="1.0" encoding="utf-8"?>
<!DOCTYPE TS>
<TS version="2.1" language="en_US" sourcelanguage="zh_CN">
<context>
    <name>Corvane</name>
    <message>
        <source>Corvane批量修改文件名工具</source>
        <translation>Corvane Batch File Renamer</translation>
    </message>
    <message>
        <source>确定</source>
        <translation>OK</translation>
    </message>
    <message>
        <source>取消</source>
        <translation>Cancel</translation>
    </message>
    <message>
        <source>文件(&amp;F)</source>
        <translation>&amp;File</translation>
    </message>
    <message>
        <source>选择目录(&amp;D)...</source>
        <translation>Choose &amp;Directory...</translation>
    </message>
    <message>
        <source>添加文件(&amp;N)...</source>
        <translation>Add Files (&amp;N)...</translation>
    </message>
    <message>
        <source>退出(&amp;X)</source>
        <translation>E&amp;xit</translation>
    </message>
    <message>
        <source>选项(&amp;O)</source>
        <translation>&amp;Options</translation>
    </message>
    <message>
        <source>设置(&amp;S)...</source>
        <translation>&amp;Settings...</translation>
    </message>
    <message>
        <source>帮助(&amp;H)</source>
        <translation>&amp;Help</translation>
    </message>
    <message>
        <source>使用帮助(&amp;D)...</source>
        <translation>User Guide (&amp;D)...</translation>
    </message>
    <message>
        <source>关于(&amp;A)...</source>
        <translation>&amp;About...</translation>
    </message>
    <message>
        <source>右键菜单</source>
        <translation>Context Menu</translation>
    </message>
    <message>
        <source>预览(&amp;V)</source>
        <translation>Pre&amp;view</translation>
    </message>
    <message>
        <source>添加整个目录(&amp;O)</source>
        <translation>Add a Wh&amp;ole Directory</translation>
    </message>
    <message>
        <source>加入文件(&amp;F)</source>
        <translation>Add &amp;Files</translation>
    </message>
    <message>
        <source>过滤(&amp;L)...</source>
        <translation>Fi&amp;lter...</translation>
    </message>
    <message>
        <source>删除选择的项目(&amp;D)</source>
        <translation>&amp;Delete Selected Entries</translation>
    </message>
    <message>
        <source>清空列表(&amp;E)</source>
        <translation>&amp;Empty the List</translation>
    </message>
    <message>
        <source>MP3标签信息(&amp;I)...</source>
        <translation>MP3 Tag &amp;Info...</translation>
    </message>
    <message>
        <source>删除无MP3标签项目(M)</source>
        <translation>Delete Entries Without MP3 Tags (M)</translation>
    </message>
    <message>
        <source>标签转为Unicode</source>
        <translation>Convert Tags to Unicode</translation>
    </message>
    <message>
        <source>全选</source>
        <translation>Select All</translation>
    </message>
    <message>
        <source>工具条</source>
        <translation>Toolbar</translation>
    </message>
    <message>
        <source>选择目录</source>
        <translation>Choose a directory</translation>
    </message>
    <message>
        <source>加入多个文件</source>
        <translation>Add files</translation>
    </message>
    <message>
        <source>撤消</source>
        <translation>Undo</translation>
    </message>
    <message>
        <source>预览</source>
        <translation>Preview</translation>
    </message>
    <message>
        <source>开始命名</source>
        <translation>Rename</translation>
    </message>
    <message>
        <source>帮助</source>
        <translation>Help</translation>
    </message>
    <message>
        <source>文件个数</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>进度</source>
        <translation>Progress</translation>
    </message>
    <message>
        <source>自动预览</source>
        <translation>Auto preview</translation>
    </message>
    <message>
        <source>%1个文件</source>
        <translation>Files: %1</translation>
    </message>
    <message>
        <source>自动预览－开</source>
        <translation>Auto preview: on</translation>
    </message>
    <message>
        <source>自动预览－关</source>
        <translation>Auto preview: off</translation>
    </message>
    <message>
        <source>检查冲突…</source>
        <translation>Checking…</translation>
    </message>
    <message>
        <source>%1个冲突</source>
        <translation>Conflicts: %1</translation>
    </message>
    <message>
        <source>请选择文件(可多选)：</source>
        <translation>Choose files (several at once if you like):</translation>
    </message>
    <message>
        <source>所有文件(*.*) (*);;音乐文件(*.mp3;wav;wma) (*.mp3 *.wav *.wma);;图片文件(*.gif;*.jpg;*.jpeg;*.bmp;*.png) (*.gif *.jpg *.jpeg *.bmp *.png);;文本文件(*.txt) (*.txt)</source>
        <translation>All files (*.*) (*);;Music files (*.mp3;wav;wma) (*.mp3 *.wav *.wma);;Image files (*.gif;*.jpg;*.jpeg;*.bmp;*.png) (*.gif *.jpg *.jpeg *.bmp *.png);;Text files (*.txt) (*.txt)</translation>
    </message>
    <message>
        <source>请选择一个目录</source>
        <translation>Choose a directory</translation>
    </message>
    <message>
        <source>包含子目录</source>
        <translation>Include subfolders</translation>
    </message>
    <message>
        <source>包含文件夹</source>
        <translation>Include folders</translation>
    </message>
    <message>
        <source>是否真的撤消上一次操作？</source>
        <translation>Really undo the last run?</translation>
    </message>
    <message>
        <source>询问：</source>
        <translation>Question</translation>
    </message>
    <message>
        <source>抱歉，该文件不是MP3文件！</source>
        <translation>Sorry, this file is not an MP3 file!</translation>
    </message>
    <message>
        <source>旧文件名</source>
        <translation>Old name</translation>
    </message>
    <message>
        <source>新文件名</source>
        <translation>New name</translation>
    </message>
    <message>
        <source>路径</source>
        <translation>Path</translation>
    </message>
    <message>
        <source>命名状态</source>
        <translation>Renaming</translation>
    </message>
    <message>
        <source>MP3标签状态</source>
        <translation>MP3 tag</translation>
    </message>
    <message>
        <source>文件夹</source>
        <translation>Folder</translation>
    </message>
    <message>
        <source>常规</source>
        <translation>General</translation>
    </message>
    <message>
        <source>作用于：</source>
        <translation>Scope:</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>扩展名</source>
        <translation>Extension</translation>
    </message>
    <message>
        <source>全部</source>
        <translation>Both</translation>
    </message>
    <message>
        <source>起始量：</source>
        <translation>Start:</translation>
    </message>
    <message>
        <source>增量</source>
        <translation>Step</translation>
    </message>
    <message>
        <source>清空</source>
        <translation>Clear</translation>
    </message>
    <message>
        <source>前缀</source>
        <translation>Prefix</translation>
    </message>
    <message>
        <source>主文件名</source>
        <translation>Name</translation>
    </message>
    <message>
        <source>位数</source>
        <translation>Len.</translation>
    </message>
    <message>
        <source>后缀</source>
        <translation>Suffix</translation>
    </message>
    <message>
        <source>新扩展名</source>
        <translation>New ext.</translation>
    </message>
    <message>
        <source>替换/删除</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>选项</source>
        <translation>Options</translation>
    </message>
    <message>
        <source>查找内容</source>
        <translation>Find</translation>
    </message>
    <message>
        <source>区分大小写</source>
        <translation>Match case</translation>
    </message>
    <message>
        <source>正则表达式</source>
        <translation>Regex</translation>
    </message>
    <message>
        <source>查找内容为正则表达式，替换为中可用 $0、$1…$9、${名称}</source>
        <translation>Find is a regular expression; Replace may use $0, $1…$9 and ${name}</translation>
    </message>
    <message>
        <source>替换为</source>
        <translation>Replace</translation>
    </message>
    <message>
        <source>（为空时表示删除‘查找内容’的内容）</source>
        <translation>(empty: what is found is deleted)</translation>
    </message>
    <message>
        <source>应用于：</source>
        <translation>Apply to:</translation>
    </message>
    <message>
        <source>仅文件名</source>
        <translation>Name only</translation>
    </message>
    <message>
        <source>仅扩展名</source>
        <translation>Extension only</translation>
    </message>
    <message>
        <source>插入</source>
        <translation>Insert</translation>
    </message>
    <message>
        <source>欲插入的字符：</source>
        <translation>Text to insert:</translation>
    </message>
    <message>
        <source>文件名：</source>
        <translation>Name:</translation>
    </message>
    <message>
        <source>扩展名：</source>
        <translation>Ext.:</translation>
    </message>
    <message>
        <source>保持一致</source>
        <translation>Keep equal</translation>
    </message>
    <message>
        <source>插入到文件名：</source>
        <translation>Into the name:</translation>
    </message>
    <message>
        <source>插入到第</source>
        <translation>At place</translation>
    </message>
    <message>
        <source>个位置</source>
        <translation>(1: at the start)</translation>
    </message>
    <message>
        <source>文件名尾</source>
        <translation>At the end</translation>
    </message>
    <message>
        <source>插入到扩展名：</source>
        <translation>Into the ext.:</translation>
    </message>
    <message>
        <source>扩展名尾</source>
        <translation>At the end</translation>
    </message>
    <message>
        <source>大小写</source>
        <translation>Case</translation>
    </message>
    <message>
        <source>全部大写</source>
        <translation>All upper</translation>
    </message>
    <message>
        <source>全部小写</source>
        <translation>All lower</translation>
    </message>
    <message>
        <source>首字母大写</source>
        <translation>First upper</translation>
    </message>
    <message>
        <source>首字母小写</source>
        <translation>First lower</translation>
    </message>
    <message>
        <source>MP3标签</source>
        <translation>MP3 tags</translation>
    </message>
    <message>
        <source>预定义方案：</source>
        <translation>Presets:</translation>
    </message>
    <message>
        <source>艺术家-歌曲名</source>
        <translation>Artist-Title</translation>
    </message>
    <message>
        <source>艺术家-专辑-歌曲名</source>
        <translation>Artist-Album-Title</translation>
    </message>
    <message>
        <source>艺术家-专辑-年代-歌曲名</source>
        <translation>Artist-Album-Year-Title</translation>
    </message>
    <message>
        <source>艺术家-专辑-年代-歌曲名-音轨</source>
        <translation>Artist-Album-Year-Title-Track</translation>
    </message>
    <message>
        <source>ID3v1.x优先</source>
        <translation>ID3v1.x first</translation>
    </message>
    <message>
        <source>ID3v2.x优先</source>
        <translation>ID3v2.x first</translation>
    </message>
    <message>
        <source>命名规则：</source>
        <translation>Pattern:</translation>
    </message>
    <message>
        <source>艺术家</source>
        <translation>Artist</translation>
    </message>
    <message>
        <source>歌曲名</source>
        <translation>Title</translation>
    </message>
    <message>
        <source>专辑</source>
        <translation>Album</translation>
    </message>
    <message>
        <source>音轨</source>
        <translation>Track</translation>
    </message>
    <message>
        <source>年代</source>
        <translation>Year</translation>
    </message>
    <message>
        <source>流派</source>
        <translation>Genre</translation>
    </message>
    <message>
        <source>设置</source>
        <translation>Settings</translation>
    </message>
    <message>
        <source>预览的项目数：</source>
        <translation>Entries to preview:</translation>
    </message>
    <message>
        <source>预览全部</source>
        <translation>Preview all</translation>
    </message>
    <message>
        <source>字体...</source>
        <translation>Font...</translation>
    </message>
    <message>
        <source>预览框背景的颜色</source>
        <translation>List background color</translation>
    </message>
    <message>
        <source>预览框字体的颜色</source>
        <translation>List text color</translation>
    </message>
    <message>
        <source>预览框字体的大小</source>
        <translation>List font</translation>
    </message>
    <message>
        <source>恢复默认</source>
        <translation>Defaults</translation>
    </message>
    <message>
        <source>应用</source>
        <translation>Apply</translation>
    </message>
    <message>
        <source>GBK（简体中文）</source>
        <translation>GBK (Simplified Chinese)</translation>
    </message>
    <message>
        <source>Big5（繁体中文）</source>
        <translation>Big5 (Traditional Chinese)</translation>
    </message>
    <message>
        <source>Shift_JIS（日文）</source>
        <translation>Shift_JIS (Japanese)</translation>
    </message>
    <message>
        <source>Windows-1252（西欧）</source>
        <translation>Windows-1252 (Western)</translation>
    </message>
    <message>
        <source>ID3v1标签和标为ISO-8859-1的ID3v2文字按此编码读取</source>
        <translation>ID3v1 tags and ID3v2 text marked ISO-8859-1 are read in this encoding</translation>
    </message>
    <message>
        <source>旧标签编码</source>
        <translation>Old tag encoding</translation>
    </message>
    <message>
        <source>中文</source>
        <translation>Chinese</translation>
    </message>
    <message>
        <source>界面语言</source>
        <translation>Interface language</translation>
    </message>
    <message>
        <source>（重新启动后生效）</source>
        <translation>(after a restart)</translation>
    </message>
    <message>
        <source>粗斜体</source>
        <translation>bold italic</translation>
    </message>
    <message>
        <source>粗体</source>
        <translation>bold</translation>
    </message>
    <message>
        <source>斜体</source>
        <translation>italic</translation>
    </message>
    <message>
        <source>过滤设置</source>
        <translation>Filter</translation>
    </message>
    <message>
        <source>操作方式：</source>
        <translation>Action:</translation>
    </message>
    <message>
        <source>删除</source>
        <translation>Delete</translation>
    </message>
    <message>
        <source>保留</source>
        <translation>Keep</translation>
    </message>
    <message>
        <source>包含内容</source>
        <translation>Containing</translation>
    </message>
    <message>
        <source>过滤完成后关闭对话框</source>
        <translation>Close after filtering</translation>
    </message>
    <message>
        <source>请选择操作方式！</source>
        <translation>Please choose an action!</translation>
    </message>
    <message>
        <source>扩展名不能空！</source>
        <translation>The extension must not be empty!</translation>
    </message>
    <message>
        <source>&apos;包含内容&apos;不能空！</source>
        <translation>&apos;Containing&apos; must not be empty!</translation>
    </message>
    <message>
        <source>关于Corvane批量修改文件名工具</source>
        <translation>About Corvane Batch File Renamer</translation>
    </message>
    <message>
        <source>软件名称：</source>
        <translation>Program:</translation>
    </message>
    <message>
        <source>版本：</source>
        <translation>Version:</translation>
    </message>
    <message>
        <source>本软件为免费软件，欢迎使用和传播。
单击本窗口任意处关闭。</source>
        <translation>Free software: use it and pass it on.
Click anywhere on this window to close it.</translation>
    </message>
    <message>
        <source>Corvane批量修改文件名工具是一款纯绿色的免费软件，能对大批量的文件进行批量更名，使用简单，更名速度快；

 提供基本的文件更名（常规方式），可单独对文件名和扩展名进行修改；

 提供在原有文件名的基础上进行替换/删除操作；

 提供在原有文件名的基础上进行插入操作；

 支持MP3标签更名（ID3 V1.0 ID3 V1.1 ID3 V2.3）；

 支持MP3标签写入和删除；

 支持自动预览；

 支持过滤功能；

 支持拖放操作；

 支持撤消；   

</source>
        <translation>Corvane Batch File Renamer is a free program that needs no installation. It renames large numbers of files in one run, is simple to use and renames quickly.

 Basic renaming (General): the name and the extension can be changed separately;

 Replacing or deleting text in the existing names;

 Inserting text into the existing names;

 Naming by MP3 tags (ID3 V1.0 ID3 V1.1 ID3 V2.3);

 Writing and removing MP3 tags;

 Automatic preview;

 Filtering;

 Drag and drop;

 Undo.

</translation>
    </message>
    <message>
        <source>访问官网</source>
        <translation>Website</translation>
    </message>
    <message>
        <source>进入软件</source>
        <translation>Enter</translation>
    </message>
    <message>
        <source>MP3标签信息</source>
        <translation>MP3 Tag Info</translation>
    </message>
    <message>
        <source>文件：</source>
        <translation>File:</translation>
    </message>
    <message>
        <source>ID3v1 复制到 ID3v2</source>
        <translation>Copy ID3v1 to ID3v2</translation>
    </message>
    <message>
        <source>ID3v2 复制到 ID3v1</source>
        <translation>Copy ID3v2 to ID3v1</translation>
    </message>
    <message>
        <source>更新</source>
        <translation>Update</translation>
    </message>
    <message>
        <source>关闭</source>
        <translation>Close</translation>
    </message>
    <message>
        <source>打开文件：%1失败！</source>
        <translation>Cannot open the file %1!</translation>
    </message>
    <message>
        <source>错误</source>
        <translation>Error</translation>
    </message>
    <message>
        <source>ID3v1 标签</source>
        <translation>ID3v1 tag</translation>
    </message>
    <message>
        <source>ID3v2 标签</source>
        <translation>ID3v2 tag</translation>
    </message>
    <message>
        <source>音轨 #</source>
        <translation>Track #</translation>
    </message>
    <message>
        <source>注释</source>
        <translation>Comment</translation>
    </message>
    <message>
        <source>作曲家</source>
        <translation>Composer</translation>
    </message>
    <message>
        <source>原创者</source>
        <translation>Orig. artist</translation>
    </message>
    <message>
        <source>版权</source>
        <translation>Copyright</translation>
    </message>
    <message>
        <source>编码者</source>
        <translation>Encoded by</translation>
    </message>
    <message>
        <source>ID3v1标签更新成功！</source>
        <translation>ID3v1 tag updated!</translation>
    </message>
    <message>
        <source>ID3v1标签更新失败！</source>
        <translation>Updating the ID3v1 tag failed!</translation>
    </message>
    <message>
        <source>删除ID3v1标签失败！</source>
        <translation>Removing the ID3v1 tag failed!</translation>
    </message>
    <message>
        <source>ID3v2标签更新成功！</source>
        <translation>ID3v2 tag updated!</translation>
    </message>
    <message>
        <source>ID3v2标签更新失败！</source>
        <translation>Updating the ID3v2 tag failed!</translation>
    </message>
    <message>
        <source>删除ID3v2标签失败！</source>
        <translation>Removing the ID3v2 tag failed!</translation>
    </message>
    <message>
        <source>宋体</source>
        <translation>SimSun</translation>
    </message>
    <message>
        <source>扩展名</source>
        <comment>常规扩展名单选框</comment>
        <translation>Ext.</translation>
    </message>
    <message>
        <source>撤消历史(&amp;H)...</source>
        <translation>Undo &amp;History...</translation>
    </message>
    <message>
        <source>标签简繁转换</source>
        <translation>Convert Tags Simplified/Traditional</translation>
    </message>
    <message>
        <source>在当前文件之后停止 (Esc)</source>
        <translation>Stop after the current file (Esc)</translation>
    </message>
    <message>
        <source>%1个文件已在列表中</source>
        <translation>Already in the list: %1</translation>
    </message>
    <message>
        <source>上一次在 %1 中的更名（%2 个文件）没有完成。&#xd;
请选择完成更名，或撤消已完成的部分。</source>
        <translation>The last run in %1 (files: %2) was not finished.&#xd;
Finish the run, or undo the part of it already done.</translation>
    </message>
    <message>
        <source>完成更名</source>
        <translation>Finish the run</translation>
    </message>
    <message>
        <source>撤消已完成的部分</source>
        <translation>Undo the part done</translation>
    </message>
    <message>
        <source>文件：%1&#xd;
&#xd;
西文读法：%2&#xd;
旧标签编码读法：%3&#xd;
&#xd;
按旧标签编码转换这个文件吗？</source>
        <translation>File: %1&#xd;
&#xd;
Read as Western text: %2&#xd;
Read in the old tag encoding: %3&#xd;
&#xd;
Convert this file, reading it in the old tag encoding?</translation>
    </message>
    <message>
        <source>日期来源</source>
        <translation>Date from</translation>
    </message>
    <message>
        <source>撤消历史</source>
        <translation>Undo History</translation>
    </message>
    <message>
        <source>选择一次更名并撤消它：仍在该次更名留下的位置的文件恢复原名，其余文件不动。</source>
        <translation>Choose a run to undo: the files still where it left them get their old names back; the others stay as they are.</translation>
    </message>
    <message>
        <source>时间</source>
        <translation>Time</translation>
    </message>
    <message>
        <source>目录</source>
        <translation>Directory</translation>
    </message>
    <message>
        <source>文件数</source>
        <translation>Files</translation>
    </message>
    <message>
        <source>拍摄日期</source>
        <translation>Date</translation>
    </message>
    <message>
        <source>简繁转换</source>
        <translation>Convert</translation>
    </message>
    <message>
        <source>简体 → 繁体</source>
        <translation>Simplified → Traditional</translation>
    </message>
    <message>
        <source>繁体 → 简体</source>
        <translation>Traditional → Simplified</translation>
    </message>
    <message>
        <source>简体 → 台湾正体</source>
        <translation>Simplified → Taiwan Traditional</translation>
    </message>
    <message>
        <source>台湾正体 → 简体</source>
        <translation>Taiwan Traditional → Simplified</translation>
    </message>
    <message>
        <source>简体 → 香港繁体</source>
        <translation>Simplified → Hong Kong Traditional</translation>
    </message>
    <message>
        <source>香港繁体 → 简体</source>
        <translation>Hong Kong Traditional → Simplified</translation>
    </message>
    <message>
        <source>简体 → 台湾正体（含台湾用词）</source>
        <translation>Simplified → Taiwan Traditional (Taiwan phrases)</translation>
    </message>
    <message>
        <source>台湾正体（含台湾用词）→ 简体</source>
        <translation>Taiwan Traditional (Taiwan phrases) → Simplified</translation>
    </message>
    <message>
        <source>拼音</source>
        <translation>Pinyin</translation>
    </message>
    <message>
        <source>声调符号</source>
        <translation>Tone marks</translation>
    </message>
    <message>
        <source>声调数字</source>
        <translation>Tone numbers</translation>
    </message>
    <message>
        <source>不带声调</source>
        <translation>No tones</translation>
    </message>
    <message>
        <source>首字母</source>
        <translation>Initials</translation>
    </message>
    <message>
        <source>分隔符</source>
        <translation>Sep.</translation>
    </message>
    <message>
        <source>仅在词间</source>
        <translation>Words only</translation>
    </message>
    <message>
        <source>每词首字母大写</source>
        <translation>Title case</translation>
    </message>
    <message>
        <source>命名格式：</source>
        <translation>Pattern:</translation>
    </message>
    <message>
        <source>预设：</source>
        <translation>Presets:</translation>
    </message>
    <message>
        <source>yyyy年MM月dd日_HHmmss</source>
        <translation>yyyy.MM.dd_HHmmss</translation>
    </message>
    <message>
        <source>yyyy年M月d日</source>
        <translation>yyyy.M.d</translation>
    </message>
    <message>
        <source>日期来源：</source>
        <translation>Date from:</translation>
    </message>
    <message>
        <source>视频</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>文件名</source>
        <comment>文件名来源选择框</comment>
        <translation>File name</translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>（按此顺序取第一个有日期的来源）</source>
        <translation>(the first with a date, in this order)</translation>
    </message>
    <message>
        <source>加序号</source>
        <translation>Counter</translation>
    </message>
    <message>
        <source>位数</source>
        <comment>日期序号位数标签</comment>
        <translation>Digits</translation>
    </message>
    <message>
        <source>每天从1开始</source>
        <translation>From 1 each day</translation>
    </message>
    <message>
        <source>RAW与JPEG同名</source>
        <translation>RAW and JPEG alike</translation>
    </message>
    <message>
        <source>同一文件夹中主文件名相同的文件（如 RAW 与 JPEG）取同一个新文件名</source>
        <translation>Files of one folder whose names differ only in the extension (such as RAW and JPEG) get one new name</translation>
    </message>
    <message>
        <source>yyyy年 MM月 dd日 HH时 mm分 ss秒，yy M d 不补零；同一时刻的文件加 _1、_2</source>
        <translation>yyyy MM dd HH mm ss: year month day hour min sec; yy M d: no leading 0; same moment: _1, _2</translation>
    </message>
    <message>
        <source>扩展名</source>
        <comment>中文扩展名单选框</comment>
        <translation>Ext.</translation>
    </message>
    <message>
        <source>名称列表</source>
        <translation>List</translation>
    </message>
    <message>
        <source>列表文件：</source>
        <translation>List file:</translation>
    </message>
    <message>
        <source>选择...</source>
        <translation>Choose...</translation>
    </message>
    <message>
        <source>重新读取</source>
        <translation>Read Again</translation>
    </message>
    <message>
        <source>格式：</source>
        <translation>Form:</translation>
    </message>
    <message>
        <source>每行一个新名称，按列表顺序</source>
        <translation>One new name a line, in list order</translation>
    </message>
    <message>
        <source>CSV：原名称,新名称</source>
        <translation>CSV: old name,new name</translation>
    </message>
    <message>
        <source>尚未选择名称列表</source>
        <translation>No list chosen yet</translation>
    </message>
    <message>
        <source>新名称含扩展名；文件可为 UTF-8（可带 BOM）或 GBK 编码</source>
        <translation>New names include the extension; the file may be UTF-8 (with or without BOM) or GBK</translation>
    </message>
    <message>
        <source>请选择名称列表文件</source>
        <translation>Choose the names list file</translation>
    </message>
    <message>
        <source>名称列表(*.txt;*.csv) (*.txt *.csv);;所有文件(*.*) (*)</source>
        <translation>Names lists (*.txt;*.csv) (*.txt *.csv);;All files (*.*) (*)</translation>
    </message>
    <message>
        <source>另有 %1 条</source>
        <translation>%1 more</translation>
    </message>
    <message>
        <source>（共 %1 条）</source>
        <translation> (%1 in all)</translation>
    </message>
    <message>
        <source>请先选择名称列表文件。</source>
        <translation>Choose a names list file first.</translation>
    </message>
    <message>
        <source>规则链</source>
        <translation>Rule chain</translation>
    </message>
    <message>
        <source>上移</source>
        <translation>Up</translation>
    </message>
    <message>
        <source>下移</source>
        <translation>Down</translation>
    </message>
    <message>
        <source>加入规则链</source>
        <translation>+ Chain</translation>
    </message>
    <message>
        <source>把当前页的规则作为一步加入规则链</source>
        <translation>Add the rule of this page to the rule chain as a step</translation>
    </message>
    <message>
        <source>预设(&amp;P)...</source>
        <translation>&amp;Presets...</translation>
    </message>
    <message>
        <source>预设</source>
        <translation>Presets</translation>
    </message>
    <message>
        <source>保存当前规则...</source>
        <translation>Save current rule...</translation>
    </message>
    <message>
        <source>载入</source>
        <translation>Load</translation>
    </message>
    <message>
        <source>重命名...</source>
        <translation>Rename...</translation>
    </message>
    <message>
        <source>导出...</source>
        <translation>Export...</translation>
    </message>
    <message>
        <source>导入...</source>
        <translation>Import...</translation>
    </message>
    <message>
        <source>预设文件 (*.preset)</source>
        <translation>Preset files (*.preset)</translation>
    </message>
    <message>
        <source>所有文件 (*)</source>
        <translation>All files (*)</translation>
    </message>
    <message>
        <source>（文件有误）</source>
        <translation> (broken file)</translation>
    </message>
    <message>
        <source>预设名称：</source>
        <translation>Preset name:</translation>
    </message>
    <message>
        <source>已有名为“%1”的预设，要替换它吗？</source>
        <translation>A preset called “%1” exists already. Replace it?</translation>
    </message>
    <message>
        <source>无法保存预设“%1”。</source>
        <translation>Cannot save the preset “%1”.</translation>
    </message>
    <message>
        <source>保存预设</source>
        <translation>Save preset</translation>
    </message>
    <message>
        <source>重命名预设</source>
        <translation>Rename preset</translation>
    </message>
    <message>
        <source>已有名为“%1”的预设。</source>
        <translation>A preset called “%1” exists already.</translation>
    </message>
    <message>
        <source>无法重命名预设“%1”。</source>
        <translation>Cannot rename the preset “%1”.</translation>
    </message>
    <message>
        <source>要删除预设“%1”吗？</source>
        <translation>Delete the preset “%1”?</translation>
    </message>
    <message>
        <source>无法删除预设“%1”。</source>
        <translation>Cannot delete the preset “%1”.</translation>
    </message>
    <message>
        <source>导出预设</source>
        <translation>Export preset</translation>
    </message>
    <message>
        <source>无法写入文件 %1。</source>
        <translation>Cannot write the file %1.</translation>
    </message>
    <message>
        <source>导入预设</source>
        <translation>Import preset</translation>
    </message>
</context>
<context>
    <name>words</name>
    <message>
        <source>无法保存预设 %1</source>
        <translation>Cannot save the preset %1</translation>
    </message>
    <message>
        <source>无法读取预设文件</source>
        <translation>The preset file cannot be read</translation>
    </message>
    <message>
        <source>预设文件不是 UTF-8 文本</source>
        <translation>The preset file is not UTF-8 text</translation>
    </message>
    <message>
        <source>预设文件第 %1 行无法识别</source>
        <translation>Preset file, line %1: not understood</translation>
    </message>
    <message>
        <source>预设文件第 %1 行：未知的节 %2</source>
        <translation>Preset file, line %1: unknown section %2</translation>
    </message>
    <message>
        <source>预设文件第 %1 行：未知的键 %2</source>
        <translation>Preset file, line %1: unknown key %2</translation>
    </message>
    <message>
        <source>预设文件第 %1 行：%2 的值无效</source>
        <translation>Preset file, line %1: bad value for %2</translation>
    </message>
    <message>
        <source>预设文件第 %1 行：步骤缺少规则（rule = ...）</source>
        <translation>Preset file, line %1: the step has no rule (rule = ...)</translation>
    </message>
    <message>
        <source>预设文件中没有名称（name = ...）</source>
        <translation>The preset file has no name (name = ...)</translation>
    </message>
    <message>
        <source>预设文件中没有步骤（[step]）</source>
        <translation>The preset file has no step ([step])</translation>
    </message>
    <message>
        <source>正则表达式有误（第 %1 个字符）：%2</source>
        <translation>Bad regular expression (character %1): %2</translation>
    </message>
    <message>
        <source>查找内容不是有效的正则表达式，没有更改任何文件名。</source>
        <translation>The find text is not a valid regular expression; no file was renamed.</translation>
    </message>
    <message>
        <source>更名成功</source>
        <translation>Renamed</translation>
    </message>
    <message>
        <source>更名失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>撤消成功</source>
        <translation>Undone</translation>
    </message>
    <message>
        <source>撤消失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>已转换</source>
        <translation>Converted</translation>
    </message>
    <message>
        <source>无需转换</source>
        <translation>Unneeded</translation>
    </message>
    <message>
        <source>转换失败</source>
        <translation>Failed</translation>
    </message>
    <message>
        <source>非MP3文件</source>
        <translation>Not MP3</translation>
    </message>
    <message>
        <source>无标签</source>
        <translation>No tag</translation>
    </message>
    <message>
        <source>重名</source>
        <translation>Duplicate</translation>
    </message>
    <message>
        <source>文件已存在</source>
        <translation>File exists</translation>
    </message>
    <message>
        <source>名称无效</source>
        <translation>Invalid</translation>
    </message>
    <message>
        <source>文件总数：%1 个文件</source>
        <translation>Files in all: %1</translation>
    </message>
    <message>
        <source>文件更名完毕！</source>
        <translation>All files renamed!</translation>
    </message>
    <message>
        <source>%1 个文件更名成功！</source>
        <translation>Renamed: %1</translation>
    </message>
    <message>
        <source>%1 个文件更名失败！</source>
        <translation>Not renamed: %1</translation>
    </message>
    <message>
        <source>上一次的操作已经成功撤消！</source>
        <translation>The last run has been undone!</translation>
    </message>
    <message>
        <source>%1 个文件撤消成功！</source>
        <translation>Undone: %1</translation>
    </message>
    <message>
        <source>%1 个文件撤消失败！</source>
        <translation>Not undone: %1</translation>
    </message>
    <message>
        <source>%1 个文件已转换！</source>
        <translation>Converted: %1</translation>
    </message>
    <message>
        <source>%1 个文件无需转换！</source>
        <translation>Unchanged (already Unicode): %1</translation>
    </message>
    <message>
        <source>%1 个文件转换失败！</source>
        <translation>Not converted: %1</translation>
    </message>
    <message>
        <source>无法打开文件</source>
        <translation>cannot open the file</translation>
    </message>
    <message>
        <source>标签文字不是所选旧标签编码的文字</source>
        <translation>the tag text is not text of the chosen old tag encoding</translation>
    </message>
    <message>
        <source>ID3v2标签已损坏</source>
        <translation>the ID3v2 tag is damaged</translation>
    </message>
    <message>
        <source>无法写入文件</source>
        <translation>cannot write the file</translation>
    </message>
    <message>
        <source>不存在</source>
        <translation>does not exist</translation>
    </message>
    <message>
        <source>名称不是有效的 UTF-8 文本</source>
        <translation>the name is not valid UTF-8 text</translation>
    </message>
    <message>
        <source>无法读取的目录</source>
        <translation>a directory that cannot be read</translation>
    </message>
    <message>
        <source>未加入列表：%1（%2）</source>
        <translation>Not added to the list: %1 (%2)</translation>
    </message>
    <message>
        <source>另有 %1 个路径未加入列表。</source>
        <translation>Further paths not added: %1</translation>
    </message>
    <message>
        <source>%1 个文件无法更名</source>
        <translation>Cannot be renamed: %1</translation>
    </message>
    <message>
        <source>已取消</source>
        <translation>Cancelled</translation>
    </message>
    <message>
        <source>需确认</source>
        <translation>To confirm</translation>
    </message>
    <message>
        <source>视频</source>
        <translation>Video</translation>
    </message>
    <message>
        <source>文件名</source>
        <translation>File name</translation>
    </message>
    <message>
        <source>修改时间</source>
        <translation>Modified</translation>
    </message>
    <message>
        <source>无日期</source>
        <translation>No date</translation>
    </message>
    <message>
        <source>%1 个文件未更名（已取消）！</source>
        <translation>Not renamed (cancelled): %1</translation>
    </message>
    <message>
        <source>%1 个文件未撤消（已取消）！</source>
        <translation>Not undone (cancelled): %1</translation>
    </message>
    <message>
        <source>%1 个文件已不在该次更名留下的位置，未动！</source>
        <translation>No longer where that run left them, left alone: %1</translation>
    </message>
    <message>
        <source>已取消。</source>
        <translation>Cancelled.</translation>
    </message>
    <message>
        <source>%1 个文件完成更名！</source>
        <translation>Renamed to the new names: %1</translation>
    </message>
    <message>
        <source>%1 个文件恢复原名！</source>
        <translation>Back to the old names: %1</translation>
    </message>
    <message>
        <source>%1 个文件无法移动！</source>
        <translation>Could not be moved: %1</translation>
    </message>
    <message>
        <source>该次更名已经成功撤消！</source>
        <translation>That run has been undone!</translation>
    </message>
    <message>
        <source>列表中的目录里有一次更名没有完成，请先恢复它，再开始新的更名。</source>
        <translation>A run in a directory of the list was not finished: recover it first, then start a new run.</translation>
    </message>
    <message>
        <source>无法写入更名记录，没有更改任何文件名。</source>
        <translation>Cannot write the record of the run; no file name was changed.</translation>
    </message>
    <message>
        <source>%1 个文件需确认！</source>
        <translation>To confirm: %1</translation>
    </message>
    <message>
        <source>无法载入 OpenCC 的简繁转换数据</source>
        <translation>cannot load OpenCC's data for converting between Simplified and Traditional</translation>
    </message>
    <message>
        <source>转换后的文字超出所选旧标签编码</source>
        <translation>the converted text does not fit the chosen old tag encoding</translation>
    </message>
    <message>
        <source>ID3v2标签已损坏，无法完整保留</source>
        <translation>the ID3v2 tag is damaged and cannot be kept whole</translation>
    </message>
    <message>
        <source>该字段在加密的帧中，无法修改</source>
        <translation>the field is in an encrypted frame and cannot be changed</translation>
    </message>
    <message>
        <source>文件超过大小限制</source>
        <translation>the file is larger than the size limit</translation>
    </message>
    <message>
        <source>磁盘空间不足</source>
        <translation>not enough space on the disk</translation>
    </message>
    <message>
        <source>没有写入权限</source>
        <translation>no permission to write</translation>
    </message>
    <message>
        <source>文件不存在</source>
        <translation>the file does not exist</translation>
    </message>
    <message>
        <source>读写文件出错</source>
        <translation>an error reading or writing the file</translation>
    </message>
    <message>
        <source>%1 个文件</source>
        <translation>%1 file(s)</translation>
    </message>
    <message>
        <source>有 %1 次更名没有完成，请用 corvane-cli recover --finish 完成更名，或 corvane-cli recover --undo 撤消已完成的部分</source>
        <translation>Unfinished runs: %1. Finish them with corvane-cli recover --finish, or undo what they did with corvane-cli recover --undo</translation>
    </message>
    <message>
        <source>没有可撤消的第 %1 次更名（共 %2 次，见 corvane-cli undo --list）</source>
        <translation>No run %1 to undo (there are %2; see corvane-cli undo --list)</translation>
    </message>
    <message>
        <source>没有未完成的更名</source>
        <translation>No unfinished run</translation>
    </message>
    <message>
        <source>OpenCC 的 %1 转换无法载入（未安装 OpenCC 的数据？）</source>
        <translation>OpenCC's %1 conversion cannot be loaded (is OpenCC's data not installed?)</translation>
    </message>
    <message>
        <source>%1 个文件已在列表中，未重复加入</source>
        <translation>Already in the list, not added again: %1</translation>
    </message>
    <message>
        <source>%1（corvane-cli recover --finish 或 --undo）</source>
        <translation>%1 (corvane-cli recover --finish or --undo)</translation>
    </message>
    <message>
        <source>无法写出结果（%1）</source>
        <translation>cannot write the output (%1)</translation>
    </message>
    <message>
        <source>不在列表中</source>
        <translation>Not in list</translation>
    </message>
    <message>
        <source>无法读取名称列表：%1</source>
        <translation>Cannot read the names list: %1</translation>
    </message>
    <message>
        <source>名称列表不是 UTF-8、UTF-16 或 GBK 文本：%1</source>
        <translation>The names list is not UTF-8, UTF-16 or GBK text: %1</translation>
    </message>
    <message>
        <source>共 %1 个名称</source>
        <translation>%1 names</translation>
    </message>
    <message>
        <source>，</source>
        <translation>, </translation>
    </message>
    <message>
        <source>多出 %1 个</source>
        <translation>%1 extra</translation>
    </message>
    <message>
        <source>%1 个原名称没有对应的文件</source>
        <translation>%1 old names match no file</translation>
    </message>
    <message>
        <source>%1 个原名称重复</source>
        <translation>%1 old names repeated</translation>
    </message>
    <message>
        <source>%1 行不是“原名称,新名称”</source>
        <translation>%1 rows not old,new</translation>
    </message>
    <message>
        <source>%1 个文件没有新名称</source>
        <translation>%1 files get no name</translation>
    </message>
    <message>
        <source>第 %1 行：多出的名称 %2</source>
        <translation>Line %1: extra name %2</translation>
    </message>
    <message>
        <source>第 %1 行：没有名为 %2 的文件</source>
        <translation>Line %1: no file named %2</translation>
    </message>
    <message>
        <source>第 %1 行：原名称 %2 在前面已出现，此行不用</source>
        <translation>Line %1: old name %2 given before, row not used</translation>
    </message>
    <message>
        <source>第 %1 行：不是“原名称,新名称”，此行不用</source>
        <translation>Line %1: not old,new, row not used</translation>
    </message>
</context>
</TS>
