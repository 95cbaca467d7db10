// The Google answer: the translated pieces joined, then one line per dictionary entry.
function Parser(str) {
  if (!IsLiteral(str)) return "";
  var json = eval(str);
  var text = json[0][0][0];
  if (Len(json[0][0]) > 0) {
    var v = json[0];
    var text = "";
    for (var i = 0; i < Len(v); i++) {
      if (v[i][0]) text += v[i][0];
    }
  }
  if (json[1]) {
    // Without a first piece the entries alone are the result, not "undefined" and them.
    if (typeof text == "undefined") text = "";
    for (var k = 0; k < Len(json[1]); k++) {
      var v = json[1][k];
      text += "\r\n[" + v[0] + "]: ";
      for (var i = 0; i < Len(v[1]); i++) text += v[1][i] + "; ";
    }
  }
  return text ? text : str;
}
