// iciba's current door. Its answer is an envelope whose content, once decrypted, is a second
// JSON text; both are read here, each after the literal check.

// The encrypted content of a good answer, else "".
function Envelope(txt) {
  if (!IsLiteral(txt)) return "";
  eval("var json = " + txt);
  if (json && json.status == 1 && typeof json.content == "string") return json.content;
  return "";
}

// The translation in the decrypted content, else "".
function Parser(txt) {
  if (!IsLiteral(txt)) return "";
  eval("var json = " + txt);
  if (!json || typeof json.out != "string") return "";
  return json.out.replace("<br/>", "");
}
