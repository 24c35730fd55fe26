// Runs before the game: what a browser needs of a game's page beyond the canvas.
(function() {
  if (typeof window === 'undefined') return;
  // Browsers start sound only after the player touched the page: SDL's audio
  // context resumes at the first tap, click or key (SDL itself listens for
  // touchstart, which does not count as such a gesture).
  function resumeSound() {
    var sdl = Module['SDL2'];
    if (sdl && sdl.audioContext && sdl.audioContext.state === 'suspended') sdl.audioContext.resume();
  }
  ['pointerup', 'touchend', 'keydown', 'click'].forEach(function(name) {
    window.addEventListener(name, resumeSound, true);
  });
  // A long press is a held card, not a menu; two fingers do not zoom the table.
  window.addEventListener('contextmenu', function(event) { event.preventDefault(); });
  window.addEventListener('gesturestart', function(event) { event.preventDefault(); });
})();
