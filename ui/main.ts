// The page's entry: starts the application in `#app`.
import { startPage } from './app/start';
import { createScreen } from './views/render';

void startPage(createScreen);
