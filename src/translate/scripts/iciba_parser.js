// The iciba answer: the sentence translation, else the word's meanings one per line.
function Parser(txt) {
  if (!IsLiteral(txt)) return "";
  eval("var json = " + txt);
  if (json.data && json.data[0].dst) return json.data[0].dst;
  if (json.content.out) return json.content.out.replace("<br/>", "");
  var str = "";
  for (var i = 0; i < Len(json.content.word_mean); i++) {
    str += "\r\n" + json.content.word_mean[i];
  }
  str = str.substr(2);
  return str ? str : txt;
}
