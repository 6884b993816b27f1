// The page's side of PageMirror: elements over the canvas that a screen reader reads and a player
// never sees (transparent, and letting every tap through to the canvas). Fully transparent, too, so
// that the browser does not count their texts as the page's content painted (its largest paint).
mergeInto(LibraryManager.library, {
  $PageMirror: {
    root: null,
    elements: {},
  },

  // `description`: one line an element, tab-separated: kind ("b" button, "t" text, "n" number), key,
  // label, disabled ("1"), then left, top, width and height as percentages of the canvas.
  TallOrderMirrorShow__deps: ['$PageMirror'],
  TallOrderMirrorShow: function(descriptionPointer) {
    var M = PageMirror;
    if (!M.root) {
      M.root = document.createElement('div');
      M.root.id = 'mirror';
      M.root.style.cssText = 'position:fixed;left:0;top:0;width:100vw;height:100vh;height:100dvh;' +
                             'pointer-events:none;overflow:hidden;color:transparent;opacity:0;';
      var canvas = Module['canvas'];
      canvas.parentNode.insertBefore(M.root, canvas.nextSibling);
    }
    var seen = {};
    var previous = null;
    UTF8ToString(descriptionPointer).split('\n').forEach(function(line) {
      if (!line) return;
      var f = line.split('\t');
      var kind = f[0], key = kind + f[1];
      seen[key] = true;
      var element = M.elements[key];
      if (!element) {
        if (kind == 'b') {
          element = document.createElement('button');
          element.type = 'button';
          var id = f[1] >>> 0;
          element.addEventListener('click', function(e) {
            e.preventDefault();
            Module['_TallOrderMirrorPress'](id);
          });
        } else {
          element = document.createElement('div');
          // A score read out as it changes; the words on screen only when asked for.
          if (kind == 'n') {
            element.setAttribute('aria-live', 'polite');
            element.setAttribute('aria-atomic', 'true');
          }
        }
        element.style.cssText = 'position:absolute;margin:0;padding:0;border:0;background:none;' +
                                'color:transparent;font:inherit;overflow:hidden;white-space:nowrap;';
        M.elements[key] = element;
      }
      if (element.textContent != f[2]) element.textContent = f[2];
      if (kind == 'b') element.disabled = f[3] == '1';
      element.style.left = f[4] + '%';
      element.style.top = f[5] + '%';
      element.style.width = f[6] + '%';
      element.style.height = f[7] + '%';
      // In the game's order, moved only when out of it (a move is read out again by some readers).
      var next = previous ? previous.nextSibling : M.root.firstChild;
      if (next !== element) M.root.insertBefore(element, next);
      previous = element;
    });
    Object.keys(M.elements).forEach(function(key) {
      if (seen[key]) return;
      M.elements[key].remove();
      delete M.elements[key];
    });
  },
});
