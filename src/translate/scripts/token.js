// The request token of the Google web API: a one-at-a-time hash of the text's UTF-8 bytes,
// seeded with the key's first part and folded with its second.
var TKK = (function () {
  var seed = 406398;
  return seed + "." + (561666268 + 1526272306);
})();

// Mixes a by ops, read in whole groups of three: add or xor, shift right (unsigned) or
// left, by a digit or a letter counting from a = 10.
function b(a, ops) {
  for (var d = 0; d < ops.length - 2; d += 3) {
    var c = ops.charAt(d + 2);
    c = c >= "a" ? c.charCodeAt(0) - 87 : Number(c);
    c = ops.charAt(d + 1) == "+" ? a >>> c : a << c;
    a = ops.charAt(d) == "+" ? (a + c) & 4294967295 : a ^ c;
  }
  return a;
}

function tk(a) {
  var key = TKK.split(".");
  var h = Number(key[0]) || 0;
  var g = [];
  for (var f = 0; f < a.length; f++) {
    var c = a.charCodeAt(f);
    if (c < 128) {
      g[g.length] = c;
    } else if (c < 2048) {
      g[g.length] = (c >> 6) | 192;
      g[g.length] = (c & 63) | 128;
    } else if ((c & 64512) == 55296 && f + 1 < a.length &&
               (a.charCodeAt(f + 1) & 64512) == 56320) {
      c = 65536 + ((c & 1023) << 10) + (a.charCodeAt(++f) & 1023);
      g[g.length] = (c >> 18) | 240;
      g[g.length] = ((c >> 12) & 63) | 128;
      g[g.length] = ((c >> 6) & 63) | 128;
      g[g.length] = (c & 63) | 128;
    } else {
      g[g.length] = (c >> 12) | 224;
      g[g.length] = ((c >> 6) & 63) | 128;
      g[g.length] = (c & 63) | 128;
    }
  }
  var x = h;
  for (var i = 0; i < g.length; i++) {
    x += g[i];
    x = b(x, "+-a^+6");
  }
  x = b(x, "+-3^+b+-f");
  x ^= Number(key[1]) || 0;
  if (x < 0) x = (x & 2147483647) + 2147483648;
  x %= 1E6;
  return x.toString() + "." + (x ^ h);
}
