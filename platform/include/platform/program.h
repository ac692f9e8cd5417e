#pragma once
// What the program sets up before its first database call, so that it can run
// unattended: a stop on SIGINT and SIGTERM that rolls back and says so, and
// an embedded engine that shares database files with the machine's other
// programs.
namespace platform {

// First thing in main, before any thread starts: SIGINT and SIGTERM go to a
// thread of ours, which closes every attachment (their open transactions roll
// back), prints "Interrompido." and ends the process with 128 + the signal
// (130, 143). Firebird's client library would otherwise take the signals,
// close the attachments and let the program go on over a dead connection.
void InstalarInterrupcao();
// True once a stop signal arrived.
bool Interrompido();
// Also before any thread starts: names the machine's zone file in TZ when TZ
// is unset, so that the C library reads it once instead of checking it again
// for every local time taken (each record written stamps one). Same zone.
void NomearFusoHorario();

// Before the first database call: points the embedded engine at a
// configuration of ours (FIREBIRD), with the server mode that lets several
// processes of the machine open one file. A FIREBIRD the environment already
// sets is left as it is.
void PrepararMotorEmbutido();

}  // namespace platform
