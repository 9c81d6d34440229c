// Undo and redo through the operations the workspace calls, without a screen.
import { afterEach, describe, expect, it, vi } from 'vitest';
import {
  ActionCatalogue,
  createAction,
  createProject,
  serializeProject,
  type ProjectAction,
} from '../../core';
import { bareApp } from '../../testing/bare-app';
import type { App } from '../app';
import {
  addAction,
  moveAction,
  removeAction,
  setActionParam,
  setInputType,
  setShowInShareSheet,
} from './editor';
import { canRedo, canUndo, commitFieldEdit, redo, undo } from './history';
import { EDIT_PAUSE_MS, HISTORY_LIMIT } from './history-steps';
import { commitProjectName, setProjectNameDraft, takeNameField } from './project';
import { applyImportedFile } from '../files/project-files';
import { NEW_PROJECT_MESSAGE, newProject } from './project-replace';
import { takeSnapshot } from './project-snapshot';
import { initialPageState, LOCAL_SESSION, type PageState } from '../state';
import { seededRandom } from '../../core/shortcut-file/fixtures';

afterEach(() => {
  vi.useRealTimers();
});

function testApp(actions?: ProjectAction[]): App & { renders: number } {
  const page = initialPageState();
  page.uiState = { kind: 'workspace', session: LOCAL_SESSION };
  if (actions) page.projectActions = actions;
  return bareApp(page);
}

/** The project as a plain value, so later changes to the page cannot reach it. */
const projectOf = (page: PageState) => ({
  ...structuredClone(takeSnapshot(page)),
  typedName: page.projectNameDraft,
});

const text = (id: string, value: string): ProjectAction => ({
  id,
  kind: 'text',
  params: { text: value },
});

function typeWord(app: App, id: string, key: string, word: string): void {
  for (let i = 1; i <= word.length; i += 1) {
    setActionParam(app, id, key, word.slice(0, i));
    vi.advanceTimersByTime(150);
  }
}

describe('steps', () => {
  it('makes the typing in one field one step, ended by leaving the field or a pause', () => {
    vi.useFakeTimers();
    const app = testApp([text('a', ''), text('b', '')]);
    typeWord(app, 'a', 'text', 'Hello');
    commitFieldEdit(app);
    typeWord(app, 'a', 'text', 'Hello there');
    vi.advanceTimersByTime(EDIT_PAUSE_MS);
    typeWord(app, 'a', 'text', 'Hello there!');
    typeWord(app, 'b', 'text', 'Other');
    expect(app.page.history.past).toHaveLength(4);
    const values = () => app.page.projectActions.map((action) => action.params.text);
    const seen: string[][] = [];
    while (canUndo(app.page)) {
      undo(app);
      seen.push(values());
    }
    expect(seen).toEqual([
      ['Hello there!', ''],
      ['Hello there', ''],
      ['Hello', ''],
      ['', ''],
    ]);
  });

  it('makes each select change and workflow setting a step, and a value that stays no step', () => {
    const app = testApp([{ id: 'q', kind: 'ask-input', params: { inputType: 'Text' } }]);
    setActionParam(app, 'q', 'inputType', 'Number');
    setActionParam(app, 'q', 'inputType', 'Number');
    setActionParam(app, 'q', 'inputType', 'URL');
    setInputType(app, 'Text');
    setInputType(app, 'Text');
    setShowInShareSheet(app, 'yes');
    expect(app.page.history.past).toHaveLength(4);
    undo(app);
    undo(app);
    expect(app.page.projectWorkflow).toMatchObject({
      inputType: 'Nothing',
      showInShareSheet: false,
    });
    undo(app);
    expect(app.page.projectActions[0].params.inputType).toBe('Number');
  });

  it('takes the typed name as one step when its field is left, the draft text until then', () => {
    const app = testApp();
    const before = app.page.projectName;
    setProjectNameDraft(app, 'M');
    setProjectNameDraft(app, 'Morning ');
    expect(app.page.history.past).toHaveLength(0);
    expect(canUndo(app.page)).toBe(true);
    commitProjectName(app);
    expect(app.page.projectName).toBe('Morning');
    // An empty field stays pending, so export keeps the earlier name.
    setProjectNameDraft(app, ' ');
    commitProjectName(app);
    expect(app.page.projectNameDraft).toBe(' ');
    takeNameField(app, true);
    expect(app.page.projectName).toBe('Morning');
    expect(app.page.history.past).toHaveLength(1);
    undo(app);
    expect(app.page.projectName).toBe(before);
  });

  it('takes a name still being typed when undo is chosen, and undoes it', () => {
    const app = testApp([text('a', 'x')]);
    removeAction(app, 'a');
    setProjectNameDraft(app, 'Typed');
    undo(app);
    expect(app.page.projectName).not.toBe('Typed');
    expect(app.page.projectNameDraft).toBeUndefined();
    expect(app.page.projectActions).toHaveLength(0);
    redo(app);
    expect(app.page.projectName).toBe('Typed');
  });

  it('drops the redo steps on a new change, and keeps them when nothing changed', () => {
    const app = testApp([text('a', ''), text('b', '')]);
    moveAction(app, 'a', 1);
    moveAction(app, 'a', -1);
    undo(app);
    moveAction(app, 'b', -1);
    removeAction(app, 'missing');
    expect(canRedo(app.page)).toBe(true);
    addAction(app, 'wait');
    expect(canRedo(app.page)).toBe(false);
  });

  it(`keeps the last ${HISTORY_LIMIT} steps`, () => {
    const app = testApp([text('a', '')]);
    for (let i = 0; i <= HISTORY_LIMIT; i += 1) setInputType(app, i % 2 ? 'Nothing' : 'Text');
    let undone = 0;
    while (canUndo(app.page)) {
      undo(app);
      undone += 1;
    }
    expect(undone).toBe(HISTORY_LIMIT);
  });

  it('brings back the project an import or a new project replaced, whole, with its cloud row', () => {
    const app = testApp([text('a', 'kept')]);
    Object.assign(app.page, {
      projectName: 'Backed up',
      cloudProjectId: 'row-1',
      cloudSavedAt: '2026-01-05T09:05:00Z',
      cloudAccount: 'user-1',
    });
    const backedUp = projectOf(app.page);
    applyImportedFile(
      app,
      new TextEncoder().encode(serializeProject(createProject('Imported', [text('i', 'x')]))),
      'imported.json',
    );
    expect(app.page.cloudProjectId).toBeUndefined();
    newProject(app);
    expect(app.page.uiState).toMatchObject({ message: NEW_PROJECT_MESSAGE });
    expect(app.page.projectActions.map((action) => action.kind)).toEqual(['text', 'show-result']);
    expect(app.page.cloudProjectId).toBeUndefined();
    const renders = app.renders;
    undo(app);
    expect(app.page.projectName).toBe('Imported');
    undo(app);
    expect(projectOf(app.page)).toEqual(backedUp);
    expect(app.renders).toBe(renders + 2);
  });
});

type Edit = (app: App, random: () => number) => boolean;

const pick = <T>(random: () => number, list: readonly T[]): T =>
  list[Math.floor(random() * list.length)];

const fieldsOf = (action: ProjectAction, select: boolean) =>
  (ActionCatalogue.find((entry) => entry.kind === action.kind)?.fields ?? []).filter(
    (field) => (field.type === 'select') === select,
  );

/** Each edit makes exactly one step, or reports that it could not apply. */
const EDITS: Record<string, Edit> = {
  add: (app, random) => {
    addAction(app, pick(random, ActionCatalogue).kind);
    return true;
  },
  remove: (app, random) => {
    if (app.page.projectActions.length === 0) return false;
    removeAction(app, pick(random, app.page.projectActions).id);
    return true;
  },
  move: (app, random) => {
    const actions = app.page.projectActions;
    if (actions.length < 2) return false;
    const index = Math.floor(random() * (actions.length - 1));
    moveAction(app, actions[index].id, 1);
    return true;
  },
  type: (app, random) => {
    const candidates = app.page.projectActions.filter((a) => fieldsOf(a, false).length > 0);
    if (candidates.length === 0) return false;
    const action = pick(random, candidates);
    const key = pick(random, fieldsOf(action, false)).key;
    const start = action.params[key] ?? '';
    for (let i = 1; i <= 3; i += 1) {
      setActionParam(app, action.id, key, `${start}${'ab"\\✓'.slice(0, i)}`);
    }
    commitFieldEdit(app);
    return true;
  },
  select: (app, random) => {
    const candidates = app.page.projectActions.filter((a) => fieldsOf(a, true).length > 0);
    if (candidates.length === 0) return false;
    const action = pick(random, candidates);
    const field = pick(random, fieldsOf(action, true));
    const options = (field.options ?? []).filter((option) => option !== action.params[field.key]);
    setActionParam(app, action.id, field.key, pick(random, options));
    return true;
  },
  workflow: (app, random) => {
    if (random() < 0.5) {
      setInputType(app, app.page.projectWorkflow.inputType === 'Text' ? 'Nothing' : 'Text');
    } else {
      setShowInShareSheet(app, app.page.projectWorkflow.showInShareSheet ? 'no' : 'yes');
    }
    return true;
  },
  rename: (app, random) => {
    setProjectNameDraft(app, `Name ${random().toString(36).slice(2, 6)}`);
    commitProjectName(app);
    return true;
  },
  // The rest make no step: the project and the redo steps stay as they were.
  'rename to the same name': (app) => {
    setProjectNameDraft(app, ` ${app.page.projectName} `);
    commitProjectName(app);
    return false;
  },
  'a visit to the fields': (app) => {
    commitProjectName(app);
    commitFieldEdit(app);
    return false;
  },
  'undo, a visit, redo': (app) => {
    if (!canUndo(app.page)) return false;
    undo(app);
    commitProjectName(app);
    commitFieldEdit(app);
    redo(app);
    return false;
  },
  import: (app, random) => {
    const actions = Array.from({ length: 1 + Math.floor(random() * 3) }, () =>
      createAction(pick(random, ActionCatalogue).kind),
    );
    applyImportedFile(
      app,
      new TextEncoder().encode(serializeProject(createProject('Imported', actions))),
      'imported.json',
    );
    return true;
  },
  new: (app) => {
    newProject(app);
    return true;
  },
};

describe('random sequences of edits', () => {
  it.each([1, 2, 3, 4, 5, 6, 7, 8])('undo all and redo all, seed %i', (seed) => {
    const random = seededRandom(seed);
    const app = testApp();
    app.page.cloudProjectId = 'row-1';
    app.page.cloudSavedAt = '2026-01-05T09:05:00Z';
    app.page.cloudAccount = 'user-1';
    // Every project on the way, so that a change made in place shows at its own step.
    const states = [projectOf(app.page)];
    const kinds = Object.keys(EDITS);
    while (states.length <= 50) {
      if (EDITS[pick(random, kinds)](app, random)) states.push(projectOf(app.page));
      else expect(projectOf(app.page)).toEqual(states.at(-1));
    }
    expect(app.page.history.past).toHaveLength(50);
    for (let step = 50; step > 0; step -= 1) {
      undo(app);
      expect(projectOf(app.page), `undo to ${step - 1}`).toEqual(states[step - 1]);
    }
    expect(canUndo(app.page)).toBe(false);
    for (let step = 1; step <= 50; step += 1) {
      redo(app);
      expect(projectOf(app.page), `redo to ${step}`).toEqual(states[step]);
    }
    expect(canRedo(app.page)).toBe(false);
  });
});
