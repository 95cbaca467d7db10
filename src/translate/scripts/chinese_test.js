// 1 when the text holds an ideograph of the basic CJK block, else 0.
function iszh(txt) {
  return /[\u4e00-\u9fa5]+/g.test(txt) ? 1 : 0;
}
