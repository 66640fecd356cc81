/*
 * Holds the fixed box texts and joins the version strings into the About text, converting them to
 * UTF-8 in one go.
 */
#include "verinfo/about_help.h"

#include "text/cp932_codec.h"

namespace vintora {

const char kAboutCaption[] = "ヴィントラについて";
const char kHelpCaption[] = "手抜きヘルプ";

const char kHelpText[] =
    "・タブをクリックするとページを切り替えられます\n"
    "・タブを右クリックすると名前を変えられます。\n"
    "・タブは[CTRL+TAB]で移動することが出来ます。\n"
    "・また、[SHIFT+CTRL+TAB]で逆に移動します。\n"
    "\n"
    "・キャプションバーをダブルクリックするとバーになります。\n"
    "・[CTRL+B]もしくはメニューでもバーに出来ます。\n"
    "・バーからの復帰はダブルクリックもしくは何かのキーです。\n"
    "\n"
    "・[CTRL+D]で日付が挿入されます。\n"
    "・計算式を書いて[SHIFT+RETURN]で、答えが出ます。\n"
    "・特別な演算子として ^ (べき乗)がサポートされています\n"
    "（例）123+456*(2/256-3)^2=[SHIFT+RETURN]\n"
    "　と入力すると=4205.65283203124992\n"
    "　と、その場に数字が入力されます。\n"
    "・$をつけると１６進数として扱われます\n"
    "　また=$とすると答えが１６進数になります。\n"
    "（例）$12+$45=$[SHIFT+RETURN]\n";

std::string AboutText(const VerInfo& info) {
    // Space and CR are not trail bytes in code page 932, so a field ending in a lone lead byte
    // cannot swallow the separator after it.
    return Cp932ToUtf8(info.GetProductName() + " " + info.GetFileVersion() + "\r\n" +
                       info.GetLegalCopyright() + "\r\n\r\n" + info.GetComments());
}

}  // namespace vintora
