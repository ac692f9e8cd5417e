/*
 * Declares b() so that another part can call it without its body.
 */
#pragma once
int b();
