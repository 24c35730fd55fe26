// Runs before the game: SDL's web audio (2.26) plays through a
// ScriptProcessorNode, which browsers call deprecated (a warning on the
// console). Where the page may run an AudioWorklet (a secure context), an
// audio context's createScriptProcessor gives SDL a stand-in with the same
// face (onaudioprocess with an outputBuffer, connect, disconnect): SDL's
// callback still fills each buffer on the main thread, as before, and a
// worklet plays the filled buffers, a few ahead, asking for the next one as it
// starts to play each. Elsewhere SDL keeps its ScriptProcessorNode.
(function() {
  if (typeof window === 'undefined' || !window.isSecureContext || typeof AudioWorkletNode === 'undefined') return;
  var Context = window.AudioContext || window.webkitAudioContext;
  if (!Context || !Context.prototype.createScriptProcessor) return;
  // Buffers filled ahead: some 70 ms at 44.1 kHz, so a busy frame of the game
  // does not leave the worklet without one.
  var AHEAD = 6;
  var processor = [
    'class PellmaraOutput extends AudioWorkletProcessor {',
    '  constructor(options) {',
    '    super();',
    '    this.ahead = options.processorOptions.ahead;',
    '    this.queue = [];',
    '    this.at = 0;',
    '    this.asked = 0;',  // buffers asked for and not come yet
    '    this.port.onmessage = (event) => {',
    '      this.queue.push(event.data);',
    '      this.asked--;',
    '    };',
    '    this.askForMore();',
    '  }',
    // However late the game's thread answers, the buffers playing, waiting and
    // asked for stay `ahead` in all: one message asks for every one missing.
    '  askForMore() {',
    '    const missing = this.ahead - this.queue.length - this.asked;',
    '    if (missing > 0) {',
    '      this.asked += missing;',
    '      this.port.postMessage(missing);',
    '    }',
    '  }',
    '  process(inputs, outputs) {',
    '    const out = outputs[0];',
    '    const length = out[0].length;',
    '    let written = 0;',
    '    while (written < length && this.queue.length) {',
    '      const head = this.queue[0];',
    '      const count = Math.min(length - written, head[0].length - this.at);',
    '      for (let c = 0; c < out.length; c++) {',
    '        out[c].set(head[Math.min(c, head.length - 1)].subarray(this.at, this.at + count), written);',
    '      }',
    '      written += count;',
    '      this.at += count;',
    '      if (this.at === head[0].length) {',
    '        this.queue.shift();',
    '        this.at = 0;',
    '      }',
    '    }',
    '    this.askForMore();',
    '    return true;',  // what is not there yet plays as silence
    '  }',
    '}',
    "registerProcessor('pellmara-output', PellmaraOutput);",
  ].join('\n');
  var modules = new WeakMap();  // context -> the promise of its worklet module

  function WorkletOutput(context, frames, channels) {
    var self = this;
    this.onaudioprocess = null;
    this.buffersFilled = 0;  // for whoever checks that sound flows
    this.node = null;
    this.destination = null;
    if (!modules.has(context)) {
      var url = URL.createObjectURL(new Blob([processor], {type: 'text/javascript'}));
      modules.set(context, context.audioWorklet.addModule(url));
    }
    modules.get(context).then(function() {
      if (self.closed) return;
      self.node = new AudioWorkletNode(context, 'pellmara-output', {
        numberOfInputs: 0, numberOfOutputs: 1, outputChannelCount: [channels],
        processorOptions: {ahead: AHEAD},
      });
      self.node.port.onmessage = function(event) {
        for (var i = 0; i < event.data; i++) self.fill(frames, channels, context.sampleRate);
      };
      if (self.destination) self.node.connect(self.destination);
    }).catch(function(error) {
      console.warn('Pellmara: no sound: ' + error);
    });
  }
  WorkletOutput.prototype.fill = function(frames, channels, rate) {
    var data = [];
    for (var c = 0; c < channels; c++) data.push(new Float32Array(frames));
    var buffer = {numberOfChannels: channels, length: frames, sampleRate: rate,
                  getChannelData: function(channel) { return data[channel]; }};
    if (this.onaudioprocess) this.onaudioprocess({outputBuffer: buffer});
    this.buffersFilled++;
    this.node.port.postMessage(data, data.map(function(channel) { return channel.buffer; }));
  };
  WorkletOutput.prototype.connect = function(destination) {
    this.destination = destination;
    if (this.node) this.node.connect(destination);
  };
  WorkletOutput.prototype.disconnect = function() {
    this.closed = true;
    this.destination = null;
    if (this.node) {
      this.node.port.onmessage = null;
      this.node.disconnect();
    }
  };

  Context.prototype.createScriptProcessor = function(frames, inputs, outputs) {
    return new WorkletOutput(this, frames, outputs);
  };
})();
