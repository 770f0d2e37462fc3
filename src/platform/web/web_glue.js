// The browser host's page glue (an Emscripten JS library): the canvas, the
// frame's RGBA bytes put on it, WebAudio clips, and the IndexedDB-backed
// folder of the player's files. web_host.cpp declares these functions.
//
// For the page and its tests, Module gets:
//   tarselAudio()    {state: 'none' | 'suspended' | 'running' | 'closed', played: clips started,
//                       context: the AudioContext or null}
//   tarselSettled()  a promise that resolves once every flush asked for has been written
//   onTarselClosed   called (when the page sets it) with the exit code once the game has closed

mergeInto(LibraryManager.library, {
  $tarselWeb: {
    context: null,     // the canvas's 2D context
    image: null,       // ImageData over the frame's RGBA bytes
    imageAt: 0,        // their address
    audio: null,       // the AudioContext
    resume: null,      // the listener that starts sound on the first tap or key
    sources: [],       // clips queued or playing
    queueEnd: 0,       // audio time at which the last queued clip ends
    played: 0,
    saves: '',         // the mounted folder
    flushing: false,
    flushAgain: false,
    waiters: [],       // resolvers of tarselSettled
  },

  web_canvas_setup__deps: ['$tarselWeb'],
  web_canvas_setup: function(canvas) {
    var element = document.querySelector(UTF8ToString(canvas));
    if (!element) return;
    element.style.imageRendering = 'pixelated';
    element.style.touchAction = 'none';
    // The right button completes a word; the page's menu would cover the game.
    element.addEventListener('contextmenu', function(event) { event.preventDefault(); });
    var state = tarselWeb;
    Module['tarselAudio'] = function() {
      return {state: state.audio ? state.audio.state : 'none', played: state.played, context: state.audio};
    };
    Module['tarselSettled'] = function() {
      if (!state.flushing) return Promise.resolve();
      return new Promise(function(resolve) { state.waiters.push(resolve); });
    };
  },

  // The canvas's content box in client pixels (after border, padding and any
  // CSS transform): left, top, width, height into box (four doubles).
  web_canvas_box: function(canvas, box) {
    var element = document.querySelector(UTF8ToString(canvas));
    if (!element) return;
    var rect = element.getBoundingClientRect();
    var style = getComputedStyle(element);
    var px = function(name) { return parseFloat(style[name]) || 0; };
    var scaleX = element.offsetWidth ? rect.width / element.offsetWidth : 1;
    var scaleY = element.offsetHeight ? rect.height / element.offsetHeight : 1;
    var left = px('borderLeftWidth') + px('paddingLeft'), right = px('borderRightWidth') + px('paddingRight');
    var top = px('borderTopWidth') + px('paddingTop'), bottom = px('borderBottomWidth') + px('paddingBottom');
    HEAPF64[(box >> 3)] = rect.left + left * scaleX;
    HEAPF64[(box >> 3) + 1] = rect.top + top * scaleY;
    HEAPF64[(box >> 3) + 2] = (element.offsetWidth - left - right) * scaleX;
    HEAPF64[(box >> 3) + 3] = (element.offsetHeight - top - bottom) * scaleY;
  },

  web_page_size: function(size) {
    HEAPF64[(size >> 3)] = window.innerWidth;
    HEAPF64[(size >> 3) + 1] = window.innerHeight;
  },

  // The ImageData lies over the frame's bytes in the module's memory, so
  // nothing is copied on the way to the canvas (a grown memory is a new
  // buffer and gets a new view).
  web_present__deps: ['$tarselWeb'],
  web_present: function(rgba, width, height, canvas) {
    var state = tarselWeb;
    if (!state.context) {
      var element = document.querySelector(UTF8ToString(canvas));
      if (!element) return;
      state.context = element.getContext('2d', {alpha: false});
    }
    var image = state.image;
    if (!image || image.data.buffer !== HEAPU8.buffer || state.imageAt !== rgba || image.width !== width ||
        image.height !== height) {
      state.image = image = new ImageData(new Uint8ClampedArray(HEAPU8.buffer, rgba, width * height * 4), width, height);
      state.imageAt = rgba;
    }
    state.context.putImageData(image, 0, 0);
  },

  web_audio_open__deps: ['$tarselWeb'],
  web_audio_open: function() {
    var state = tarselWeb;
    if (state.audio) return 1;
    var Context = window.AudioContext || window.webkitAudioContext;
    if (!Context) return 0;
    try {
      state.audio = new Context();
    } catch (e) {
      return 0;
    }
    // Browsers start sound only from a gesture: the first tap or key does.
    state.resume = function() {
      if (state.audio && state.audio.state === 'suspended') state.audio.resume();
    };
    ['pointerdown', 'touchend', 'keydown'].forEach(function(name) {
      window.addEventListener(name, state.resume, true);
    });
    return 1;
  },

  // Queues a clip of PCM bytes (8-bit unsigned or 16-bit little-endian
  // signed, interleaved) after the clips already queued. Until the browser
  // lets sound start, clips are dropped rather than stored up.
  web_audio_play__deps: ['$tarselWeb'],
  web_audio_play: function(data, bytes, bits, channels, rate, gain) {
    var state = tarselWeb, audio = state.audio;
    if (!audio) return 0;
    if (audio.state !== 'running') return 1;
    var frameBytes = (bits >> 3) * channels;
    var frames = Math.floor(bytes / frameBytes);
    if (frames <= 0) return 1;
    var buffer;
    try {
      buffer = audio.createBuffer(channels, frames, rate);
    } catch (e) {
      return 0;
    }
    for (var c = 0; c < channels; ++c) {
      var out = buffer.getChannelData(c);
      for (var i = 0, p = data + c * (bits >> 3); i < frames; ++i, p += frameBytes) {
        out[i] = bits === 16 ? (((HEAPU8[p] | (HEAPU8[p + 1] << 8)) << 16) >> 16) / 32768 : (HEAPU8[p] - 128) / 128;
      }
    }
    var source = audio.createBufferSource();
    var volume = audio.createGain();
    source.buffer = buffer;
    volume.gain.value = gain;
    source.connect(volume);
    volume.connect(audio.destination);
    var start = Math.max(audio.currentTime, state.queueEnd);
    source.onended = function() {
      var index = state.sources.indexOf(source);
      if (index >= 0) state.sources.splice(index, 1);
    };
    source.start(start);
    state.queueEnd = start + buffer.duration;
    state.sources.push(source);
    ++state.played;
    return 1;
  },

  web_audio_reset__deps: ['$tarselWeb'],
  web_audio_reset: function() {
    var state = tarselWeb;
    state.sources.forEach(function(source) {
      try { source.stop(); } catch (e) {}
    });
    state.sources = [];
    state.queueEnd = 0;
  },

  web_audio_close__deps: ['$tarselWeb', 'web_audio_reset'],
  web_audio_close: function() {
    var state = tarselWeb;
    if (!state.audio) return;
    _web_audio_reset();
    ['pointerdown', 'touchend', 'keydown'].forEach(function(name) {
      window.removeEventListener(name, state.resume, true);
    });
    state.audio.close();
    state.audio = null;
  },

  // Mounts folder on IndexedDB and reads its files in; ready(1) once they are
  // there, ready(0) when the storage could not be read.
  web_mount_saves__deps: ['$tarselWeb', '$FS', '$IDBFS'],
  web_mount_saves: function(folder, ready) {
    var path = UTF8ToString(folder);
    var done = function(ok) { {{{ makeDynCall('vi', 'ready') }}}(ok); };
    try {
      FS.mkdirTree(path);
      FS.mount(IDBFS, {}, path);
    } catch (e) {
      err('cannot mount ' + path + ': ' + e);
      done(0);
      return;
    }
    tarselWeb.saves = path;
    FS.syncfs(true, function(error) {
      if (error) err('cannot read the saved files: ' + error);
      done(error ? 0 : 1);
    });
  },

  // Writes the mounted folder back to IndexedDB; a flush asked for while one
  // runs follows it, so the last change is always written.
  web_flush_saves__deps: ['$tarselWeb', '$FS'],
  web_flush_saves: function() {
    var state = tarselWeb;
    if (!state.saves) return;
    if (state.flushing) {
      state.flushAgain = true;
      return;
    }
    state.flushing = true;
    FS.syncfs(false, function(error) {
      if (error) err('cannot write the saved files: ' + error);
      state.flushing = false;
      if (state.flushAgain) {
        state.flushAgain = false;
        _web_flush_saves();
        return;
      }
      var waiters = state.waiters;
      state.waiters = [];
      waiters.forEach(function(resolve) { resolve(); });
    });
  },

  // Puts every file of the mounted folder into IndexedDB at once, for a page
  // that is being left: the requests are queued and committed before this
  // returns, where a full flush would first wait for a read of what is
  // stored. Files removed since the last flush stay stored until the next.
  web_flush_saves_now__deps: ['$tarselWeb', '$FS', '$IDBFS', 'web_flush_saves'],
  web_flush_saves_now: function() {
    var state = tarselWeb;
    if (!state.saves) return;
    var db = IDBFS.dbs[state.saves];
    if (!db) {
      _web_flush_saves();
      return;
    }
    var mount = FS.lookupPath(state.saves).node.mount;
    IDBFS.getLocalSet(mount, function(error, local) {
      if (error) return;
      var transaction = db.transaction([IDBFS.DB_STORE_NAME], 'readwrite');
      var store = transaction.objectStore(IDBFS.DB_STORE_NAME);
      Object.keys(local.entries).forEach(function(path) {
        IDBFS.loadLocalEntry(path, function(error, entry) {
          if (!error) store.put(entry, path);
        });
      });
      // Committed now: waiting for the requests' answers would lose them
      // with the page.
      if (transaction.commit) transaction.commit();
    });
  },

  web_closed: function(code) {
    if (Module['onTarselClosed']) Module['onTarselClosed'](code);
  },
});
