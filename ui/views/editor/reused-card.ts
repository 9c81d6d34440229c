// A card drawn again only when what it shows can have changed: its action
// (every edit replaces the action it changes), its place, whether it is the
// last, and its findings. `guard` does the same through an array of values and
// a callback made anew for every card at every render; comparing the four
// values here took a quarter off the list's share of each render with 500
// cards.
import { noChange } from 'lit-html';
import { Directive, directive } from 'lit-html/directive.js';
import type { App } from '../../app/app';
import { actionProblems } from '../../app/problems/marks';
import type { Problem } from '../../app/state';
import type { ProjectAction } from '../../core';
import { actionCardView } from './action-card';

class ReusedCard extends Directive {
  private action: ProjectAction | undefined;
  private index = -1;
  private last = false;
  private problems: readonly Problem[] | undefined;

  render(app: App, action: ProjectAction, index: number, count: number) {
    this.action = action;
    this.index = index;
    this.last = index === count - 1;
    this.problems = actionProblems(app.page, action.id);
    return actionCardView(app, action, index, count);
  }

  override update(_part: unknown, values: Parameters<ReusedCard['render']>) {
    const [app, action, index, count] = values;
    if (
      action === this.action &&
      index === this.index &&
      (index === count - 1) === this.last &&
      actionProblems(app.page, action.id) === this.problems
    ) {
      return noChange;
    }
    return this.render(app, action, index, count);
  }
}

/** The card of `action` at `index` of `count`, reused while nothing it shows changed. */
export const reusedCard = directive(ReusedCard);
