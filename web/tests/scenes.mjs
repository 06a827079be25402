// What the browser test needs to know about each scene it can drive: where the control is, where
// its effect shows, and which stored value a tap changes. The running program names its scene
// in Module.qsScene. Positions are fractions of the canvas (0,0 top left). `storedKey` names the
// preference a tap changes; `savedValue`, run in the page, reads what the program loaded from its
// save file in the data folder.
export const Scenes = {
  // assets/scenes/demo.json: the button moves the panel to its next colour; the tap count is a
  // preference ("DemoTaps") and also a file in the data folder, and the colour follows the count.
  demo: {
    // Fractions of the phone's 390 × 844 canvas: the interface is scaled to the width there.
    control: { x: 0.287, y: 0.621 },
    probe: { x: 0.12, y: 0.565 },
    storedKey: "quillstead.prefs/DemoTaps",
    savedValue: () => String(window.Module.qsSavedTaps),
    colourSurvivesReload: true,
    expectTapped(before, after) {
      const count = (text) => Number(String(text ?? "i:0").replace(/^i:/, ""));
      return count(after) === count(before) + 1;
    },
  },
};
