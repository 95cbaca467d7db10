// Answers are read with eval, so before that they must be nothing but a literal: double-quoted
// strings, numbers, true, false, null, brackets, braces, commas (elisions included), colons
// and white space, nested at most 1000 deep. Strings are cut out with split, not with a
// regular expression: JScript's engine gives up on a repetition over megabytes of text.
function IsLiteral(s) {
  // Escape pairs go first, so an escaped quote never ends a string. A backslash outside a
  // string leaves its marker outside every string below, and the marker is refused.
  var t = s.replace(/\\[\s\S]/g, "\x01");
  // Every other piece between quotes is a string's content; each string becomes a 0.
  var pieces = t.split('"');
  if (pieces.length % 2 == 0) return false;  // a string that never ends
  var outside = [];
  for (var i = 0; i < pieces.length; i += 2) outside[outside.length] = pieces[i];
  t = outside.join("0");
  t = t.replace(/\btrue\b|\bfalse\b|\bnull\b/g, "0");
  if (!/^[\s\[\]{},:0-9.eE+\-]*$/.test(t)) return false;
  // Signs only inside numbers: "-" opening one, "+" or "-" after its exponent's "e", each
  // followed by a digit; anything else would make an expression of two values.
  var packed = t.replace(/\s+/g, "");
  if (/[^\[{,:eE]-|[^eE]\+|^\+|[+\-]([^0-9.]|$)|([^0-9.]|^)[eE]/.test(packed)) return false;
  // A bracket right after a value would index it: 0["constructor"] reaches Function.
  if (/[\]}0-9.eE]\s*\[/.test(t)) return false;
  var brackets = t.replace(/[^\[\]{}]/g, "");
  if (brackets.length <= 2000) return true;
  var depth = 0;
  for (i = 0; i < brackets.length; i++) {
    var c = brackets.charAt(i);
    if (c == "[" || c == "{") {
      if (++depth > 1000) return false;
    } else {
      depth--;
    }
  }
  return true;
}

// How many times to loop over a value: its length when it is an array or a string, else none.
// An answer's objects may carry a "length" of their own choosing ({"length":1e8}). Like
// reading .length itself, it throws for undefined and null.
function Len(v) {
  var n = v.length;
  return v instanceof Array || typeof v == "string" ? n : 0;
}
