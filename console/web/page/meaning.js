// What the screen means, beside the picture, for a screen reader: built
// from the game's description of each screen as it changes (the menu as a
// listbox of its items, the rules as their text, the board as a grid of
// its cells, the rest in the polite status region), never from the
// canvas. The game's focus is on the picture's box, whose active
// descendant is the marked item or the cursor's cell.
var EirMeaning = (function () {
  const box = document.getElementById('screen-box');
  const meaning = document.getElementById('meaning');
  const status = document.getElementById('status');
  let shown = null;  // the kind of screen the elements are built for
  let cells = [];

  function element(tag, attributes, text) {
    const made = document.createElement(tag);
    for (const [name, value] of Object.entries(attributes)) made.setAttribute(name, value);
    if (text !== undefined) made.textContent = text;
    return made;
  }

  function set(target, name, value) {
    if (target.getAttribute(name) !== value) target.setAttribute(name, value);
  }

  function build(screen) {
    meaning.replaceChildren();
    cells = [];
    if (screen === 'title') {
      const list = element('div', { role: 'listbox', 'aria-label': 'ВОСЕМЬ-В-РЯДУ v.1',
                                     lang: 'ru' });
      for (let item = 1; item <= 3; item++) {
        list.append(element('div', { role: 'option', id: 'eir-item-' + item }));
      }
      meaning.append(list);
    } else if (screen === 'rules') {
      meaning.append(element('div', { role: 'document', id: 'eir-rules',
                                      'aria-label': 'ИНФОРМАЦИЯ (information)' }));
    } else if (screen === 'game') {
      const grid = element('div', { role: 'grid', 'aria-label': 'the board' });
      for (let row = 1; row <= 8; row++) {
        const line = element('div', { role: 'row' });
        for (let column = 1; column <= 8; column++) {
          const cell = element('div', { role: 'gridcell', id: `eir-cell-${row}-${column}` });
          line.append(cell);
          cells.push(cell);
        }
        grid.append(line);
      }
      meaning.append(grid);
    }
    shown = screen;
  }

  function showTitle(items) {
    let marked = null;
    items.forEach((item, i) => {
      const option = document.getElementById('eir-item-' + (i + 1));
      if (option.textContent !== item.ru) option.textContent = item.ru;
      set(option, 'aria-description', item.en);
      set(option, 'aria-selected', String(item.marked));
      if (item.marked) marked = option.id;
    });
    return marked;
  }

  function showRules(paragraphs) {
    const rules = document.getElementById('eir-rules');
    rules.replaceChildren(...paragraphs.flatMap((paragraph) => [
      element('p', { lang: 'ru' }, paragraph.ru), element('p', { lang: 'en' }, paragraph.en)]));
  }

  function showBoard(board, cursor) {
    let active = null;
    cells.forEach((cell, i) => {
      const row = Math.floor(i / 8) + 1;
      const column = (i % 8) + 1;
      const mark = board[i] === '.' ? 'empty' : board[i];
      set(cell, 'aria-label', `${mark}, row ${row}, column ${column}`);
      const selected = Boolean(cursor) && cursor[0] === row && cursor[1] === column;
      set(cell, 'aria-selected', String(selected));
      if (selected) active = cell.id;
    });
    return active;
  }

  return {
    show(description) {
      if (description.screen !== shown) build(description.screen);
      let active = null;
      if (description.screen === 'title') {
        active = showTitle(description.items);
      } else if (description.screen === 'rules') {
        showRules(description.rules);
      } else if (description.screen === 'game') {
        active = showBoard(description.board, description.cursor);
      }
      if (active) {
        set(box, 'aria-activedescendant', active);
      } else {
        box.removeAttribute('aria-activedescendant');
      }
      if (status.textContent !== description.status) status.textContent = description.status;
    },
  };
})();
