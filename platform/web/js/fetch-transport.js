// The page's half of platform/web/FetchHttpTransport.cpp: one fetch per
// request, bounded by a time-out for the whole request and a cap on the reply's
// size (read as it streams in, so an oversized reply stops arriving).
mergeInto(LibraryManager.library, {
  $PellmaraFetch: {
    running: {},  // "transport:id" -> AbortController

    // Hands the outcome to the game; strings and the body go through its heap.
    finish: function(transport, id, status, statusText, headers, body, error) {
      var key = transport + ':' + id;
      if (!(key in PellmaraFetch.running)) return;  // aborted: the transport is gone
      delete PellmaraFetch.running[key];
      var heap = [];
      function text(value) {
        if (value === null) return 0;
        var size = lengthBytesUTF8(value) + 1;
        var at = _malloc(size);
        stringToUTF8(value, at, size);
        heap.push(at);
        return at;
      }
      var bodyAt = 0;
      var bodyLength = body ? body.length : 0;
      if (bodyLength > 0) {
        bodyAt = _malloc(bodyLength);
        HEAPU8.set(body, bodyAt);
        heap.push(bodyAt);
      }
      try {
        _pellmara_fetch_finished(transport, id, status, text(statusText), text(headers), bodyAt, bodyLength,
                                 text(error));
      } finally {
        heap.forEach(function(at) { _free(at); });
      }
    },
  },

  pellmara_fetch_start__deps: ['$PellmaraFetch', 'malloc', 'free'],
  pellmara_fetch_start: function(transport, id, post, url, body, bodyLength, contentType, timeoutMs, maxBytes,
                                 keepFirstBytes) {
    var controller = new AbortController();
    var key = transport + ':' + id;
    PellmaraFetch.running[key] = controller;
    var address = UTF8ToString(url);
    var init = {method: post ? 'POST' : 'GET', signal: controller.signal, redirect: 'follow', cache: 'no-store'};
    if (post) {
      init.body = HEAPU8.slice(body, body + bodyLength);
      var type = UTF8ToString(contentType);
      if (type) init.headers = {'Content-Type': type};
    }
    var timedOut = false;
    var timer = setTimeout(function() {
      timedOut = true;
      controller.abort();
    }, timeoutMs);
    function fail(reason) {
      clearTimeout(timer);
      PellmaraFetch.finish(transport, id, 0, null, null, null, reason);
    }
    function tooLarge() {
      controller.abort();
      fail('reply larger than ' + maxBytes + ' bytes');
    }
    fetch(address, init).then(function(response) {
      var declared = Number(response.headers.get('content-length'));
      if (!keepFirstBytes && declared > maxBytes) return tooLarge();
      var headers = '';
      response.headers.forEach(function(value, name) { headers += name + ': ' + value + '\n'; });
      var parts = [];
      var total = 0;
      function done() {
        clearTimeout(timer);
        var body = new Uint8Array(total);
        var at = 0;
        parts.forEach(function(part) {
          body.set(part, at);
          at += part.length;
        });
        PellmaraFetch.finish(transport, id, response.status, response.statusText, headers, body, null);
      }
      if (!response.body) return done();
      var reader = response.body.getReader();
      function pump() {
        return reader.read().then(function(chunk) {
          if (chunk.done) return done();
          var part = chunk.value;
          if (total + part.length > maxBytes) {
            if (!keepFirstBytes) return tooLarge();
            parts.push(part.subarray(0, maxBytes - total));
            total = maxBytes;
            controller.abort();
            return done();
          }
          parts.push(part);
          total += part.length;
          return pump();
        });
      }
      return pump();
    }).catch(function(error) {
      fail(timedOut ? 'timed out after ' + timeoutMs + ' ms' : String((error && error.message) || error));
    });
  },

  // Milliseconds since 1970, NaN for what is no date.
  pellmara_fetch_parse_date: function(text) {
    return Date.parse(UTF8ToString(text));
  },

  pellmara_fetch_abort__deps: ['$PellmaraFetch'],
  pellmara_fetch_abort: function(transport) {
    var prefix = transport + ':';
    Object.keys(PellmaraFetch.running).forEach(function(key) {
      if (key.indexOf(prefix) === 0) {
        var controller = PellmaraFetch.running[key];
        delete PellmaraFetch.running[key];
        controller.abort();
      }
    });
  },
});
