// The program's visible texts, in UTF-8; FromUtf8 turns them into the system's Text.
#pragma once

namespace talvo::texts {

inline constexpr char kQuickTitle[] = "Talvo翻译（快捷翻译窗口）QQBrisvane";
inline constexpr char kMenuTitle[] = "菜单";
inline constexpr char kMenuSettings[] = "设置";
inline constexpr char kMenuTranslator[] = "翻译器";
inline constexpr char kMenuEngines[] = "翻译引擎";
inline constexpr char kMenuHistory[] = "历史记录";
inline constexpr char kMenuExit[] = "退出";
inline constexpr char kCheckBox[] = "选择框";
inline constexpr char kTrayTip[] = "翻译";
// In place of a result: still under way, or why there is none.
inline constexpr char kUnderWay[] = "（翻译中…）";
inline constexpr char kRefused[] =
    "（服务有应答，但没有给出译文：请稍后再试，或运行 talvo-cli --check 查看各接口）";
inline constexpr char kUnreachable[] =
    "（连不上该服务：没有任何接口得到应答，可能是网络、防火墙或缺少代理）";
inline constexpr char kUnreachableDirect[] =
    "（连不上该服务：未经代理直接连接，没有任何接口得到应答，可能是网络、防火墙或需要设置代理）";
inline constexpr char kUnreachableByProxy[] =
    "（连不上该服务：经系统代理连接，没有任何接口得到应答，请检查网络、防火墙或代理）";
inline constexpr char kProxyRefused[] = "（代理服务器拒绝了请求：请检查系统的代理设置和代理账号）";
// Why an engine with the user's own key gave nothing.
inline constexpr char kNoKey[] = "（尚未填写该引擎的密钥或模型：请在菜单“翻译引擎”中填写）";
inline constexpr char kKeyNotSafe[] =
    "（没有发送：密钥只经 HTTPS 发送，明文 HTTP 只发往本机或局域网地址）";
inline constexpr char kKeyRefused[] = "（密钥被拒绝：请检查密钥、应用ID以及服务是否已开通）";
inline constexpr char kQuotaUsed[] = "（额度已用完：账户余额不足或本月的免费字符已用完）";
inline constexpr char kTooManyRequests[] = "（请求过于频繁：超出了该服务允许的频率，请稍后再试）";
inline constexpr char kTooLong[] = "（文本太长：该服务一次不接受这么长的文本）";
inline constexpr char kModelUnknown[] = "（没有这个模型：请检查模型名称；本机模型需要先下载）";
inline constexpr char kOtherRefusal[] = "（服务拒绝了请求）";
// Before the service's own words about a refusal.
inline constexpr char kServiceSaid[] = "服务的说明：";

inline constexpr char kWelcome[] =
    "欢迎使用 Talvo翻译！\r\n\r\n"
    "在任何程序中按 Ctrl+C 复制文字，这里就会显示谷歌翻译和有道翻译的结果。\r\n\r\n"
    "托盘图标的菜单里有“设置”（选择弹出方式）、“翻译器”（手动翻译）和“退出”。\r\n\r\n"
    "关闭本窗口后程序仍在托盘中运行，双击托盘图标可以再次打开它。";

inline constexpr char kSettingsTitle[] = "Talvo翻译（设置）QQBrisvane";
inline constexpr char kImmediateMode[] = "CTRL+C键翻译复制的文本直接弹出窗口";
inline constexpr char kSecondCMode[] = "CTRL+C键翻译复制的文本再按C键后才弹出窗口";
inline constexpr char kAbout[] =
    "Talvo翻译：复制即翻译的托盘小工具。\r\n"
    "第一项：按 Ctrl+C 立即弹出翻译。\r\n"
    "第二项：按 Ctrl+C 后再按 C 键才弹出。\r\n"
    "选择在程序退出前一直有效。";

inline constexpr char kTranslatorTitle[] = "Talvo翻译（翻译器）QQBrisvane";
inline constexpr char kTranslatorHint[] =
    "翻译内容自动识别，只支持外语翻译成中文，不支持外语翻译外语（因为懒得做）"
    "需要翻译的可以访问翻译官网直接翻译输入框的内容";
inline constexpr char kGoogleEngine[] = "谷歌翻译";
inline constexpr char kIcibaEngine[] = "有道翻译";
inline constexpr char kTranslateButton[] = "翻译";
inline constexpr char kTranslatingButton[] = "正在翻译中";
inline constexpr char kWebSitesLabel[] = "双击（翻译官网直接翻译上面输入的内容）";
inline constexpr char kEnterText[] = "请输入需要翻译的文本";
inline constexpr char kTranslationFailed[] = "翻译失败，请更换翻译引擎或者双击翻译官网翻译";
inline constexpr char kMessageCaption[] = "信息：";

inline constexpr char kEnginesTitle[] = "Talvo翻译（翻译引擎）QQBrisvane";
inline constexpr char kShowInPopup[] = "在弹出窗口中显示";
inline constexpr char kShownMark[] = "√ ";
inline constexpr char kHiddenMark[] = "　 ";
inline constexpr char kMoveUp[] = "上移";
inline constexpr char kMoveDown[] = "下移";
inline constexpr char kEngineName[] = "名称";
inline constexpr char kEngineProvider[] = "服务商";
inline constexpr char kEngineBaseUrl[] = "接口地址";
inline constexpr char kEngineModel[] = "模型";
inline constexpr char kApiKey[] = "API Key";
inline constexpr char kBaiduKey[] = "密钥";
inline constexpr char kTestButton[] = "测试";
inline constexpr char kSaveButton[] = "保存";
inline constexpr char kTestSample[] = "Hello, world. This is a test.";
inline constexpr char kTesting[] = "（测试中…）";
inline constexpr char kKeysInKeyring[] = "已保存。密钥保存在系统密钥环（Secret Service）中。";
inline constexpr char kKeysByDpapi[] =
    "已保存。密钥经 Windows 数据保护（DPAPI）加密保存，只有当前用户能解开。";
inline constexpr char kKeysInFile[] =
    "已保存。没有可用的系统密钥环：密钥保存在只有当前用户能读的设置文件中。";
inline constexpr char kSavedNoKeys[] = "已保存。";
inline constexpr char kSaveFailed[] =
    "保存失败：设置文件无法写入（磁盘已满或没有权限），原来保存的设置没有改变。";
inline constexpr char kKeysLeftOut[] = "密钥库拒绝保存密钥：密钥没有保存，下次启动需要重新填写。";
inline constexpr char kSettingsSetAside[] =
    "原来的设置文件无法读取，已改名为 engines.json.unreadable 保留，现在使用默认设置。";
inline constexpr char kKeysMissing[] = "有的密钥无法从密钥库取回，请重新填写后保存。";
inline constexpr char kMoreThanFour[] = "弹出窗口最多显示四个引擎：只显示排在前面的四个。";

inline constexpr char kHistoryTitle[] = "Talvo翻译（历史记录）QQBrisvane";
inline constexpr char kSearchLabel[] = "搜索";
inline constexpr char kBookOnly[] = "只看生词本";
inline constexpr char kCopyButton[] = "复制";
inline constexpr char kTranslateAgain[] = "重新翻译";
inline constexpr char kDeleteButton[] = "删除";
inline constexpr char kAddToBook[] = "加入生词本";
inline constexpr char kRemoveFromBook[] = "移出生词本";
inline constexpr char kAddedToBook[] = "已加入生词本";
inline constexpr char kNoteLabel[] = "备注";
inline constexpr char kSaveNote[] = "保存备注";
inline constexpr char kClearHistory[] = "清空历史";
inline constexpr char kExportAnki[] = "导出到 Anki";
inline constexpr char kExportCsv[] = "导出 CSV";
inline constexpr char kConfirmClear[] = "确定要清空全部翻译历史吗？生词本中的词语会保留。";
inline constexpr char kHistorySetAside[] =
    "原来的历史记录文件无法读取，已改名为 history.db.unreadable 保留，现在使用新的历史记录。";
inline constexpr char kNoHistory[] = "历史记录无法保存：数据文件夹无法写入。";
inline constexpr char kNotRecording[] = "没有在保存翻译历史（可在“设置”中打开）。";
inline constexpr char kCopied[] = "已复制。";
inline constexpr char kExported[] = "已导出：";
inline constexpr char kExportFailed[] = "导出失败：文件无法写入。";
inline constexpr char kBookEmpty[] = "生词本是空的：在弹出窗口或历史记录中点“加入生词本”。";
inline constexpr char kAnkiFilter[] = "Anki 导入文件 (*.txt)";
inline constexpr char kCsvFilter[] = "CSV 文件 (*.csv)";
inline constexpr char kRecordHistory[] = "保存翻译历史";
inline constexpr char kAskClearWhenOff[] =
    "已停止保存翻译历史。是否同时清空已保存的历史记录？（生词本会保留）";

}  // namespace talvo::texts
