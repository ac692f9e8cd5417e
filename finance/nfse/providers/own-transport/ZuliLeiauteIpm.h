#pragma once
// The IPM (systems 4 and 5) layout and client: how its values are written,
// the blocks of an `nfse` as rows, the hand-over to its desktop client's
// folders and what the client answers of one RPS.
#include <QDir>
#include <QPair>
#include <QStringList>
#include <vector>

#include "ZuliGerarArqRPSProprio.h"

namespace zuli::rps::ipm {

// Money with the comma IPM's client takes, whatever the locale ("1234,50").
QString Dinheiro(const platform::Decimal& valor);
// A municipal code without "." written by its length (15 -> 1.05, 105 -> 1.05, 1701 -> 17.01).
QString NormalizarCodigoMunicipal(const QString& codigo);
// The code without its first "."; on the one-line path zero-filled to 4, per
// item one "0" in front of what is shorter than 4.
QString CodigoItemLista(const QString& codigo, bool umaLinha);
// The answer text to parse: up to the first "<codigo_html>", closed; whole without it.
QString ExtrairXmlRelevante(const QString& texto);

// A column as the client takes it: money, a place's TOM code.
QString Dinheiro(const platform::Field& f);
QString CodigoTom(const platform::Field& f);

// The leaves of an `nfse` the invoice's columns give as they are: the `rps`
// of Araquari and São Bento do Sul, the `nf` values after its number and
// total, the provider, and the taker's before its street and after it.
extern const std::vector<Coluna> kColunasRps, kColunasValores, kColunasPrestador, kColunasTomador, kColunasEndereco;

// A note's file: its number and where the run wrote it.
struct TIpmRPS {
  QString Numero;
  QString Arquivo;
};
// The name a note's file takes in the client's folders ("s_" in front for its answer).
QString NomeNoCliente(qint64 lote, const QString& serie, const QString& numero);
// The client's folder of the office, entrada or retorno.
QString PastaCliente(int escritorio, bool entrada);
// The files ({made, name}) handed to the client through `entrada`; after the
// client's time, the path of each one's answer in `retorno`, empty where
// there is none yet or it is still being written.
QStringList EntregarAoCliente(const QDir& entrada, const QDir& retorno, const QList<QPair<QString, QString>>& arquivos);

// The client's answer to one RPS: no XML, the NFS-e it issued, or else the problem it names.
struct Resposta {
  bool legivel = false;
  QString numeroNfse, verificacao, data, problema;
};
// The answer file's bytes, ANSI unless they start with the UTF-8 mark.
Resposta LerResposta(const QByteArray& bytes);

}  // namespace zuli::rps::ipm
