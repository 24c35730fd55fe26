// The page's half of platform/web/WebPage.cpp: what the browser tells about
// itself, opening a tab, and the game's state for whoever drives the page.
mergeInto(LibraryManager.library, {
  pellmara_page_text: function(which) {
    var nav = typeof navigator !== 'undefined' ? navigator : {};
    var text = '';
    if (which === 0) {
      text = location.search.replace(/^\?/, '');
    } else if (which === 1) {
      text = location.origin && location.origin !== 'null' ? location.origin : '';
    } else if (which === 2) {
      text = nav.language || '';
    } else if (which === 3) {
      text = nav.platform || '';
    } else if (which === 4) {
      var brands = nav.userAgentData && nav.userAgentData.brands ? nav.userAgentData.brands : [];
      var named = brands.filter(function(b) { return !/Not.?A.?Brand/i.test(b.brand); });
      var best = named.filter(function(b) { return b.brand !== 'Chromium'; })[0] || named[0];
      if (best) {
        text = best.brand + ' ' + best.version;
      } else {
        var match = /(Firefox|Edg|Chrome|Safari)\/(\d+)/.exec(nav.userAgent || '');
        text = match ? match[1] + ' ' + match[2] : 'Unknown';
      }
    }
    var bytes = lengthBytesUTF8(text) + 1;
    var heap = _malloc(bytes);
    stringToUTF8(text, heap, bytes);
    return heap;
  },

  pellmara_page_number: function(which) {
    var ratio = window.devicePixelRatio || 1;
    if (which === 0) return Math.round(screen.width * ratio);
    if (which === 1) return Math.round(screen.height * ratio);
    if (which === 2) return ratio;
    if (which === 3) return window.innerWidth;
    if (which === 4) return window.innerHeight;
    if (which === 5) {
      var nav = navigator;
      if (nav.userAgentData && nav.userAgentData.mobile === true) return 1;
      var media = window.matchMedia ? window.matchMedia.bind(window) : null;
      var fingerOnly = media && media('(pointer: coarse)').matches && !media('(any-pointer: fine)').matches;
      return fingerOnly || /Mobi|Android|iPhone|iPad/.test(nav.userAgent || '') ? 1 : 0;
    }
    return 0;
  },

  // A phone shows its keyboard for a focused text field only: while the game
  // wants text, a field of the page's own (invisible, over nothing) has the
  // focus, and what is typed into it goes to the game (platform/web/WebDriver.cpp).
  // Keys still reach SDL (backspace, enter, escape); a key's character does
  // not, or it would be typed twice.
  pellmara_page_keyboard__deps: ['malloc', 'free'],
  pellmara_page_keyboard: function(on) {
    var page = (window.pellmara = window.pellmara || {});
    var field = page.keyboardField;
    if (!field) {
      field = document.createElement('input');
      field.type = 'text';
      field.setAttribute('autocomplete', 'off');
      field.setAttribute('autocapitalize', 'off');
      field.setAttribute('autocorrect', 'off');
      field.setAttribute('spellcheck', 'false');
      field.setAttribute('enterkeyhint', 'done');
      field.setAttribute('aria-hidden', 'true');
      // 16 px: a smaller field makes a phone zoom the page to it.
      field.style.cssText = 'position:fixed;left:0;top:0;width:1px;height:1px;opacity:0;border:0;padding:0;' +
                            'margin:0;font-size:16px;pointer-events:none;';
      document.body.appendChild(field);
      var send = function() {
        var text = field.value;
        field.value = '';
        if (!text) return;
        var size = lengthBytesUTF8(text) + 1;
        var at = _malloc(size);
        stringToUTF8(text, at, size);
        _pellmara_page_typed(at);
        _free(at);
      };
      field.addEventListener('keypress', function(event) { event.stopPropagation(); });
      field.addEventListener('input', function(event) { if (!event.isComposing) send(); });
      field.addEventListener('compositionend', send);
      // A phone shows the keyboard only for a focus given in a tap: a tap while
      // the game wants text gives it again.
      Module['canvas'].addEventListener('touchend', function() {
        if (page.keyboardOn) field.focus({preventScroll: true});
      });
      page.keyboardField = field;
    }
    page.keyboardOn = !!on;
    if (on) {
      field.focus({preventScroll: true});
    } else {
      field.blur();
    }
  },

  pellmara_page_open: function(url) {
    // With noopener the browser answers null even when the tab opened.
    window.open(UTF8ToString(url), '_blank', 'noopener,noreferrer');
    return 1;
  },

  // window.pellmara.find(name) for tests: platform/web/WebInspector.cpp.
  pellmara_page_expose_finder__deps: ['malloc', 'free'],
  pellmara_page_expose_finder: function() {
    var page = (window.pellmara = window.pellmara || {});
    page.heapInUse = function() { return _pellmara_heap_in_use(); };
    page.find = function(name) {
      var size = lengthBytesUTF8(name) + 1;
      var text = _malloc(size);
      var out = _malloc(16);
      stringToUTF8(name, text, size);
      try {
        if (!_pellmara_find_element(text, out)) return null;
        // Canvas pixels to the page's CSS pixels.
        var canvas = Module['canvas'];
        var box = canvas.getBoundingClientRect();
        return {
          x: box.left + HEAPF64[out >> 3] * box.width / canvas.width,
          y: box.top + HEAPF64[(out >> 3) + 1] * box.height / canvas.height,
        };
      } finally {
        _free(text);
        _free(out);
      }
    };
  },

  // SDL2's web code calls these two of emscripten's own library, which its
  // port would ask for; built from Debian's source, the game asks for them.
  pellmara_page_state__deps: ['$autoResumeAudioContext', '$dynCall'],
  pellmara_page_state: function(state, exitCode) {
    var page = (window.pellmara = window.pellmara || {});
    page.state = UTF8ToString(state);
    page.exitCode = exitCode;
    // The wasm heap's size, for a measurement of what the game holds.
    page.heapBytes = function() { return HEAP8.length; };
    var failed = page.state === 'ended' && exitCode !== 0;
    document.documentElement.setAttribute('data-game-state', failed ? 'failed' : page.state);
    var status = document.getElementById('status');
    if (failed && status) status.textContent = 'Pellmara stopped (exit code ' + exitCode + '): the console says why.';
  },

  // The moment the first frame was drawn, as a start-up measurement reads it.
  pellmara_page_first_frame: function() {
    var page = (window.pellmara = window.pellmara || {});
    page.firstFrameAt = performance.now();
  },
});
